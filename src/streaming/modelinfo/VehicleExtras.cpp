// The optional parts of a vehicle: which ones an instance gets.

#include "base/Random.h"
#include "effects/sky/WeatherCycle.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/VehicleModelInfo.h"

#include <optional>
#include <utility>

namespace {

constexpr int kNoExtra = VehicleColourBlock::kNoExtra;
constexpr std::string_view kGameNameWithoutExtras = "POLICAR";
/// Two thirds of the range of `Random_Next`.
constexpr int32_t kFreeExtraChance = 1431655766;

// The value comes from four bits, so numbers above 4 can occur. Such a rule counts as applying,
// but Pick answers kNoExtra for it.
enum class RuleType : uint8_t {
    None = 0,
    OneOf = 1,
    OneOfInRain = 2,
    OneOfOrNone = 3,
    AnyOfFirstFive = 4,
};

/// Half of a model's component rules: a type, and below it three nibbles that each name an extra.
class ExtraRule {
public:
    // Rules of 0x00003210 give a first half of type 3 that names extras 0, 1 and 2 from the lowest
    // nibble up, and a second half of type None.
    static ExtraRule First(uint32_t rules) { return ExtraRule(rules & 0xFFFF); }
    static ExtraRule Second(uint32_t rules) { return ExtraRule(rules >> 16); }

    RuleType Type() const { return static_cast<RuleType>(bits >> 12); }

    bool Applies() const {
        if (Type() == RuleType::OneOfInRain) {
            // Rain counts while it is fading in or out as well, since either end of the weather
            // change is enough.
            return CWeatherCycle::oldType == WeatherType::Rainy || CWeatherCycle::newType == WeatherType::Rainy;
        }
        return Type() != RuleType::None;
    }

    /// How many nibbles name `extra`, or any extra at all. Zeros above the highest other nibble are padding.
    int Count(std::optional<int> extra = std::nullopt) const {
        int count = 0;
        for (uint32_t rest = bits & 0xFFF; rest != 0; rest >>= 4) {
            const auto nibble = static_cast<int>(rest & 0xF);
            // Without an argument the nibble is compared with itself, so every used one counts:
            // 0xF21 gives 2. To name extra 0 alone the nibbles must be 0xFF0, as 0x000 ends the
            // loop at once.
            count += nibble != kEmptyNibble && nibble == extra.value_or(nibble) ? 1 : 0;
        }
        return count;
    }

    // The draw is a position below Count(), so the used nibbles must be the lowest ones. With
    // 0x2F1 the count is 2, and only positions 0 and 1, extra 1 and the empty nibble, can come up.
    int Pick() const {
        constexpr int kFirstFive = 5;
        switch (Type()) {
        case RuleType::OneOf:
        case RuleType::OneOfInRain:
            return ExtraAt(Random_Scaled(Count()));
        case RuleType::OneOfOrNone: {
            // One more outcome than there are extras: with three named, a draw of 0 means none and
            // 1 to 3 mean positions 0 to 2.
            const int drawn = Random_Scaled(Count() + 1);
            return drawn == 0 ? kNoExtra : ExtraAt(drawn - 1);
        }
        case RuleType::AnyOfFirstFive:
            // Ignores the nibbles and the number of extras that the model has; CreateInstance
            // drops a pick that is too high.
            return Random_Scaled(kFirstFive);
        default:
            return kNoExtra;
        }
    }

private:
    static constexpr int kEmptyNibble = 15;

    explicit ExtraRule(uint32_t ruleBits) : bits(ruleBits) {}

    int ExtraAt(int position) const {
        const auto nibble = static_cast<int>((bits >> (4 * position)) & 0xF);
        return nibble == kEmptyNibble ? kNoExtra : nibble;
    }

    uint32_t bits = 0;
};

/// Two times in three, one of the extras that no rule in force speaks for.
int PickFreeExtra(const CVehicleModelInfo& model) {
    const ExtraRule first = ExtraRule::First(model.componentRules);
    const ExtraRule second = ExtraRule::Second(model.componentRules);
    // AnyOfFirstFive may pick extras that its nibbles do not name, so none could be shown to be
    // free of it.
    if (Random_Next() >= kFreeExtraChance || first.Type() == RuleType::AnyOfFirstFive) {
        return kNoExtra;
    }
    std::array<int, CVehicleModelInfo::kMaxExtras> allowed{};
    int numAllowed = 0;
    for (int extra = 0; extra < model.numExtras; ++extra) {
        // A rain rule speaks for its extras only while it rains; in dry weather they are free to
        // be picked here.
        const auto speaksFor = [extra](const ExtraRule& rule) { return rule.Applies() && rule.Count(extra) > 0; };
        if (!speaksFor(first) && !speaksFor(second)) {
            allowed[numAllowed++] = extra;
        }
    }
    return numAllowed > 0 ? allowed[Random_Scaled(numAllowed)] : kNoExtra;
}

// Reading a forced extra also clears it, so it holds for one pick only.
std::optional<int> TakeForcedExtra(size_t which) {
    const int8_t forced =
        std::exchange(CVehicleModelInfo::GetColourBlock().forcedExtras[which], VehicleColourBlock::kNotForced);
    return forced != VehicleColourBlock::kNotForced ? std::optional<int>(forced) : std::nullopt;
}

} // namespace

int CVehicleModelInfo::PickExtraComponent() const {
    if (const std::optional<int> forced = TakeForcedExtra(0)) {
        return *forced;
    }
    const ExtraRule rule = ExtraRule::First(componentRules);
    return rule.Applies() ? rule.Pick() : PickFreeExtra(*this);
}

int CVehicleModelInfo::PickSecondExtraComponent() const {
    if (const std::optional<int> forced = TakeForcedExtra(1)) {
        return *forced;
    }
    const ExtraRule rule = ExtraRule::Second(componentRules);
    if (rule.Applies()) {
        return rule.Pick();
    }
    // When the first rule does not apply, PickExtraComponent has already drawn from the free
    // extras unless it was forced, so no second one is drawn from them.
    return ExtraRule::First(componentRules).Applies() ? PickFreeExtra(*this) : kNoExtra;
}

SceneObject* CVehicleModelInfo::CreateInstance() {
    SceneObject* instance = CElementGroupModelInfo::CreateInstance();
    std::array<int8_t, 2>& chosen = GetColourBlock().chosenExtras;
    // Done before any return, so that the extras of the previous vehicle are never left in the
    // shared block. A return below leaves forced extras waiting for a later vehicle.
    chosen.fill(kNoExtra);
    if (instance == nullptr || numExtras == 0 || gameName == kGameNameWithoutExtras) {
        return instance;
    }
    // The braces fix the order of evaluation, first pick before second, which keeps the sequence
    // of random draws stable.
    const int picks[] = {PickExtraComponent(), PickSecondExtraComponent()};
    for (size_t which = 0; which < chosen.size(); ++which) {
        // A pick of 4 on a model with three extras adds nothing, and the entry stays kNoExtra.
        if (picks[which] >= 0 && picks[which] < numExtras) {
            AddExtraTo(instance->AsGroup(), picks[which]);
            chosen[which] = static_cast<int8_t>(picks[which]);
        }
    }
    return instance;
}

// The index must be below numExtras. The model keeps its own element; the instance gets a clone on
// a new frame with the same local matrix, hung under the instance's root so that it moves with the
// vehicle.
void CVehicleModelInfo::AddExtraTo(SceneElementGroup* instance, int extra) const {
    SceneFrame* frame = SceneFrame::Create();
    frame->Transform(extras[extra]->GetFrame()->localMatrix, SceneCombine::Replace);
    SceneElement* element = extras[extra]->Clone();
    element->SetFrame(frame);
    instance->AddElement(element);
    instance->GetFrame()->AddChild(frame);
}
