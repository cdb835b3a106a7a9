#pragma once

#include "script/OperandReader.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

/// One number of the script's language.
struct ScriptCommand {
    using ErasedHandler = void (*)();

    /// Reads the operands at the thread's instruction pointer, and carries the command out.
    ScriptFlow Run(CScriptThread& thread) const { return invoke(*this, thread); }

    uint16_t number = 0;
    std::string name;                      ///< Shared by aliases, and by the 2D and 3D forms of a test.
    std::span<const OperandKind> operands; ///< In script order.
    bool isTest = false;                   ///< The handler's result sets the condition.
    int32_t given = 0;                     ///< For the handler's `Given` parameter.
    ErasedHandler handler = nullptr;
    ScriptFlow (*invoke)(const ScriptCommand&, CScriptThread&) = nullptr; ///< Knows the handler's real type.
};

/// The result of a test that can also leave the condition as it is: without a value, or when an operand is not valid,
/// neither the condition nor an open and/or group changes.
using OptionalTest = std::optional<bool>;

/// Joins a handler to the script: its parameters are its operands (see OperandReader.h), and it returns nothing, the
/// result of a test, an `OptionalTest`, or a `ScriptFlow`.
template <class Result, class... Parameters>
class CommandBinding {
public:
    static constexpr auto kOperands = [] {
        std::array<OperandKind, (ScriptOperand<Parameters>::kCount + ... + 0)> kinds = {};
        [[maybe_unused]] auto next = kinds.begin();
        ((next = std::fill_n(next, ScriptOperand<Parameters>::kCount, ScriptOperand<Parameters>::kKind)), ...);
        return kinds;
    }();

    static ScriptFlow Invoke(const ScriptCommand& command, CScriptThread& thread) {
        OperandReader in(thread, command.given);
        // Braces, unlike the brackets of a call, read the operands from left to right.
        return Call{command, in, ScriptOperand<Parameters>(in)...}.flow;
    }

private:
    struct Call {
        Call(const ScriptCommand& command, OperandReader& in, ScriptOperand<Parameters>&&... operands) {
            const auto handler = reinterpret_cast<Result (*)(Parameters...)>(command.handler);
            if constexpr (std::is_same_v<Result, bool>) {
                in.thread.UpdateCondition(in.AllValid() && handler(operands.Get()...));
            } else if (!in.AllValid()) {
                return;
            } else if constexpr (std::is_same_v<Result, OptionalTest>) {
                if (const OptionalTest result = handler(operands.Get()...)) {
                    in.thread.UpdateCondition(*result);
                }
            } else if constexpr (std::is_same_v<Result, ScriptFlow>) {
                flow = handler(operands.Get()...);
            } else {
                static_assert(std::is_void_v<Result>, "Results are reference parameters");
                handler(operands.Get()...);
            }
        }

        ScriptFlow flow = ScriptFlow::Continue;
    };
};

/// Every command of the script, filled in by the files of `commands/`. The numbers are fixed by compiled scripts.
///
///     table.Add(378, "SetVehicleHeading", SetVehicleHeading);
///     table.Add(271, "IsScoreGreater", [](CPlayerInfo& player, int32_t amount) { return player.money > amount; });
///     table.Add({8, 10}, "AddIntToVar", AddInt);
///     table.Add(233, "LocatePlayerOnFoot", LocatePlayerAtPoint<CVector2D>, Travel::OnFoot);
class ScriptCommandTable {
public:
    static constexpr size_t kNumCommands = 1700;

    static const ScriptCommandTable& Get();

    /// Null for a number that is no command.
    const ScriptCommand* Find(uint32_t number) const {
        return number < kNumCommands && commands[number].handler != nullptr ? &commands[number] : nullptr;
    }
    /// In the order of their numbers.
    std::vector<const ScriptCommand*> FindByName(std::string_view name) const;

    /// The handler is a function, or a lambda that captures nothing.
    template <class Handler, class Value = int32_t>
    void Add(std::initializer_list<int> numbers, std::string_view name, Handler handler, Value given = {}) {
        for (const int number : numbers) {
            Insert(number, name, static_cast<int32_t>(given), Bind(+handler));
        }
    }
    template <class Handler, class Value = int32_t>
    void Add(int number, std::string_view name, Handler handler, Value given = {}) {
        Insert(number, name, static_cast<int32_t>(given), Bind(+handler));
    }

private:
    ScriptCommandTable();

    template <class Result, class... Parameters>
    static ScriptCommand Bind(Result (*handler)(Parameters...)) {
        using Binding = CommandBinding<Result, Parameters...>;
        ScriptCommand command;
        command.operands = Binding::kOperands;
        command.isTest = std::is_same_v<Result, bool> || std::is_same_v<Result, OptionalTest>;
        command.handler = reinterpret_cast<ScriptCommand::ErasedHandler>(handler);
        command.invoke = Binding::Invoke;
        return command;
    }
    void Insert(int number, std::string_view name, int32_t given, ScriptCommand command);

    std::array<ScriptCommand, kNumCommands> commands;
};
