// The operands of a command, as its handler receives them. The type of each parameter says what to read:
//
//   int32_t, float, bool              a value; bool is "not 0"
//   other integers, enumerations      the low bits of a value
//   ScriptWord                        a value of either kind, as its 32 bits
//   ScriptIndex<N>                    a value from 0 to N - 1
//   CVector2D, CVector                two or three floats
//   GroundPoint                       three floats; a z of -100 or lower stands for the ground
//   std::array<T, N>                  N of any of these
//   ScriptLabel, NamedModel           a jump target; a model number, negative for one of the script's named models
//   ScriptText                        eight characters in place
//   CPed&, CVehicle&, CObject&        a handle; also CAutomobile&, CBike&, CBoat& and CWheeledVehicle&
//   CPlayerInfo&, CPlayerPed&         a player's index
//   a pointer to any of those         the same, null when there is no such thing
//   int32_t&, float&, CVector&        variables: results, or changed in place
//   GlobalOffset                      a global variable, for something that keeps its place
//   CScriptThread&, Given<T>          nothing: the running thread; the value given in the command's row
//
// All operands are read before the handler runs. When one is not valid (a reference to something that does not exist,
// an index out of range, a point that is not finite), the handler is not called: a test is false, results keep their
// values, and the thread goes on behind the command.
#pragma once

#include "base/Vector.h"
#include "script/ScriptThread.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <type_traits>

class CAutomobile;
class CBike;
class CBoat;
class CObject;
class CPed;
class CPlayerInfo;
class CPlayerPed;
class CVehicle;
class CWheeledVehicle;

/// What stands in the script at one place of a command.
enum class OperandKind : uint8_t {
    Int,
    Float,
    Word, ///< An integer or a float.
    Handle,
    Player,
    NamedModel,
    Label,
    Text,
    Variable,
    GlobalVariable,
    // The handler reads these itself, through its thread.
    ValueList, ///< Any number of words, and an end-of-list operand.
    Call,      ///< Three counts, a label, the arguments and the result variables.
};

/// A z at or below this stands for the ground height.
inline constexpr float kScriptGroundZ = -100.0f;

/// The point, put on the ground when its z asks for that.
CVector ResolveGroundZ(CVector point);

struct GroundPoint : CVector {};

/// An operand that is a plain `T` once it has been checked or translated.
template <class T, class Tag>
struct TaggedOperand {
    operator T() const { return value; }

    T value{};
};

using ScriptWord = TaggedOperand<int32_t, struct ScriptWordTag>;
using NamedModel = TaggedOperand<int32_t, struct NamedModelTag>; ///< -1 when it names no model.
using GlobalOffset = TaggedOperand<int32_t, struct GlobalOffsetTag>;
template <size_t Count>
using ScriptIndex = TaggedOperand<int32_t, std::integral_constant<size_t, Count>>;
template <class T>
using Given = TaggedOperand<T, struct GivenTag>;

struct ScriptLabel {
    /// As a script offset.
    uint32_t Target() const;

    int32_t operand = 0; ///< Negative within a mission.
};

struct ScriptText {
    std::string_view View() const;
    operator std::string_view() const { return View(); }

    std::array<char, ScriptFormat::kTextSize> characters = {}; ///< Padded with zeros, but not always terminated.
};

/// Stands in a handler's parameters for operands that it reads itself.
template <OperandKind Kind>
struct UnreadOperands {};

/// Reads the operands of one command, and remembers whether all were valid.
class OperandReader {
public:
    OperandReader(CScriptThread& thread, int32_t given) : thread(thread), given(given) {}

    bool AllValid() const { return valid && thread.IsActive; }
    void Require(bool condition) { valid = valid && condition; }

    int32_t ReadInt();
    float ReadFloat() { return std::bit_cast<float>(ReadInt()); }
    CVector ReadPoint();
    GroundPoint ReadGroundPoint();
    NamedModel ReadNamedModel();
    ScriptText ReadText();
    /// Null only when the thread has been ended.
    int32_t* ReadVariable() { return thread.VariableAddress(); }
    GlobalOffset ReadGlobalOffset();

    /// What a handle or a player's index names; null when that does not exist or is of another kind.
    template <class Kind>
    Kind* ReadEntity();

    CScriptThread& thread;
    const int32_t given; ///< From the command's row.

private:
    bool valid = true;
    bool listEnded = false; ///< An end-of-list operand stands for all the values that remain.
};

// clang-format off
template <> CPed* OperandReader::ReadEntity();
template <> CVehicle* OperandReader::ReadEntity();
template <> CAutomobile* OperandReader::ReadEntity();
template <> CBike* OperandReader::ReadEntity();
template <> CBoat* OperandReader::ReadEntity();
template <> CWheeledVehicle* OperandReader::ReadEntity();
template <> CObject* OperandReader::ReadEntity();
template <> CPlayerInfo* OperandReader::ReadEntity();
template <> CPlayerPed* OperandReader::ReadEntity();
// clang-format on

/// How a parameter of type `T` is read. Its constructor reads `kCount` operands of the kind `kKind`, and `Get` gives
/// the argument.
template <class T>
struct ScriptOperand;

/// The base of the operands that are passed by value.
template <class T, OperandKind Kind, size_t Count = 1>
struct ValueOperand {
    static constexpr OperandKind kKind = Kind;
    static constexpr size_t kCount = Count;

    T Get() const { return value; }

    T value;
};

template <class T>
requires std::is_integral_v<T> || std::is_enum_v<T>
struct ScriptOperand<T> : ValueOperand<T, OperandKind::Int> {
    ScriptOperand(OperandReader& in) : ValueOperand<T, OperandKind::Int>{static_cast<T>(in.ReadInt())} {}
};

template <>
struct ScriptOperand<float> : ValueOperand<float, OperandKind::Float> {
    ScriptOperand(OperandReader& in) : ValueOperand{in.ReadFloat()} {}
};

template <>
struct ScriptOperand<ScriptWord> : ValueOperand<ScriptWord, OperandKind::Word> {
    ScriptOperand(OperandReader& in) : ValueOperand{{in.ReadInt()}} {}
};

template <size_t Count>
struct ScriptOperand<ScriptIndex<Count>> : ValueOperand<ScriptIndex<Count>, OperandKind::Int> {
    ScriptOperand(OperandReader& in) : ValueOperand<ScriptIndex<Count>, OperandKind::Int>{{in.ReadInt()}} {
        in.Require(static_cast<uint32_t>(this->value.value) < Count);
    }
};

template <>
struct ScriptOperand<CVector2D> : ValueOperand<CVector2D, OperandKind::Float, 2> {
    ScriptOperand(OperandReader& in) : ValueOperand{{in.ReadFloat(), in.ReadFloat()}} {
        in.Require(CVector(value, 0.0f).IsFinite());
    }
};

template <>
struct ScriptOperand<CVector> : ValueOperand<CVector, OperandKind::Float, 3> {
    ScriptOperand(OperandReader& in) : ValueOperand{in.ReadPoint()} {}
};

template <>
struct ScriptOperand<GroundPoint> : ValueOperand<GroundPoint, OperandKind::Float, 3> {
    ScriptOperand(OperandReader& in) : ValueOperand{in.ReadGroundPoint()} {}
};

template <class T, size_t Count>
struct ScriptOperand<std::array<T, Count>> {
    static constexpr OperandKind kKind = ScriptOperand<T>::kKind;
    static constexpr size_t kCount = Count * ScriptOperand<T>::kCount;

    ScriptOperand(OperandReader& in) {
        for (T& value : values) {
            value = ScriptOperand<T>(in).Get();
        }
    }
    std::array<T, Count> Get() const { return values; }

    std::array<T, Count> values = {};
};

template <>
struct ScriptOperand<ScriptLabel> : ValueOperand<ScriptLabel, OperandKind::Label> {
    ScriptOperand(OperandReader& in) : ValueOperand{{in.ReadInt()}} {}
};

template <>
struct ScriptOperand<NamedModel> : ValueOperand<NamedModel, OperandKind::NamedModel> {
    ScriptOperand(OperandReader& in) : ValueOperand{in.ReadNamedModel()} {}
};

template <>
struct ScriptOperand<ScriptText> : ValueOperand<ScriptText, OperandKind::Text> {
    ScriptOperand(OperandReader& in) : ValueOperand{in.ReadText()} {}
};

template <>
struct ScriptOperand<GlobalOffset> : ValueOperand<GlobalOffset, OperandKind::GlobalVariable> {
    ScriptOperand(OperandReader& in) : ValueOperand{in.ReadGlobalOffset()} {}
};

template <class T>
struct ScriptOperand<Given<T>> : ValueOperand<Given<T>, OperandKind::Int, 0> {
    ScriptOperand(OperandReader& in) : ValueOperand<Given<T>, OperandKind::Int, 0>{{static_cast<T>(in.given)}} {}
};

template <OperandKind Kind>
struct ScriptOperand<UnreadOperands<Kind>> : ValueOperand<UnreadOperands<Kind>, Kind> {
    ScriptOperand(OperandReader&) : ValueOperand<UnreadOperands<Kind>, Kind>{} {}
};

template <class T>
struct ScriptOperand<T*> {
    using Entity = std::remove_const_t<T>;
    static constexpr bool kIsPlayer = std::is_same_v<Entity, CPlayerInfo> || std::is_same_v<Entity, CPlayerPed>;
    static constexpr OperandKind kKind = kIsPlayer ? OperandKind::Player : OperandKind::Handle;
    static constexpr size_t kCount = 1;

    ScriptOperand(OperandReader& in) : entity(in.ReadEntity<Entity>()) {}
    T* Get() const { return entity; }

    T* entity = nullptr;
};

template <class T>
struct ScriptOperand<T&> : ScriptOperand<T*> {
    ScriptOperand(OperandReader& in) : ScriptOperand<T*>(in) { in.Require(this->entity != nullptr); }
    T& Get() const { return *this->entity; }
};

template <>
struct ScriptOperand<CScriptThread&> {
    static constexpr OperandKind kKind = OperandKind::Int;
    static constexpr size_t kCount = 0;

    ScriptOperand(OperandReader& in) : thread(in.thread) {}
    CScriptThread& Get() const { return thread; }

    CScriptThread& thread;
};

template <>
struct ScriptOperand<int32_t&> {
    static constexpr OperandKind kKind = OperandKind::Variable;
    static constexpr size_t kCount = 1;

    ScriptOperand(OperandReader& in) : variable(in.ReadVariable()) {}
    int32_t& Get() const { return *variable; }

    int32_t* variable = nullptr;
};

/// Variables are integer words, so the handler works on copies, which are stored when it is done.
template <size_t Count>
class FloatVariables {
public:
    static constexpr OperandKind kKind = OperandKind::Variable;
    static constexpr size_t kCount = Count;

    FloatVariables(OperandReader& in) {
        for (int32_t*& variable : variables) {
            variable = in.ReadVariable();
        }
    }
    FloatVariables(const FloatVariables&) = delete;
    ~FloatVariables() {
        for (size_t i = 0; loaded && i < Count; ++i) {
            *variables[i] = std::bit_cast<int32_t>(values[static_cast<int>(i)]);
        }
    }

protected:
    CVector& Load() {
        for (size_t i = 0; i < Count; ++i) {
            values[static_cast<int>(i)] = std::bit_cast<float>(*variables[i]);
        }
        loaded = true;
        return values;
    }

private:
    std::array<int32_t*, Count> variables = {};
    CVector values;
    bool loaded = false;
};

template <>
struct ScriptOperand<float&> : FloatVariables<1> {
    using FloatVariables::FloatVariables;
    float& Get() { return Load().x; }
};

template <>
struct ScriptOperand<CVector&> : FloatVariables<3> {
    using FloatVariables::FloatVariables;
    CVector& Get() { return Load(); }
};
