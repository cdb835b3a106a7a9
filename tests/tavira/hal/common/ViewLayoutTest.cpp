/*
 * Checks how a view turns its list of placement rules into a frame. A table of cases runs through
 * one parameterized test, which builds a parent, a sibling and a child, gives the child its rules
 * in order, lays out the parent and compares the child's frame with the expected one. The separate
 * tests cover what a single frame cannot show: the order in which siblings are laid out, wrapping
 * around children, references that have died, which views end up clean, and layout without a
 * superview. No platform is set up here, so the views are built with false.
 */
#include "tavira/hal/common/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hal::Frame;
using hal::Point;
using hal::Size;
using hal::SmartPointer;
using hal::View;

// The defaults give a 0 x 0 view at the origin. The returned pointer holds the reference, so a
// caller that drops it without adding the view to a parent destroys the view.
SmartPointer<View> makeView(Point position = {}, Size size = {}) {
    SmartPointer<View> view(new View(false));
    view->setPosition(position, false);
    view->setSize(size, false);
    return view;
}

// Compares the four numbers one by one with float tolerance, so a failure names the coordinate
// that is off and small rounding in the percent arithmetic does not count.
void expectFrame(const Frame& actual, const Frame& expected) {
    EXPECT_FLOAT_EQ(actual.position.x, expected.position.x);
    EXPECT_FLOAT_EQ(actual.position.y, expected.position.y);
    EXPECT_FLOAT_EQ(actual.size.width, expected.size.width);
    EXPECT_FLOAT_EQ(actual.size.height, expected.size.height);
}

/// A 200 x 100 parent holding a sibling at (10, 5) of 30 x 20 and the child under test.
struct Family {
    SmartPointer<View> parent = makeView({}, {200.0f, 100.0f});
    SmartPointer<View> sibling = makeView({10.0f, 5.0f}, {30.0f, 20.0f});
    // Starts away from the origin, so an expected coordinate of 0 proves that layout replaced the
    // old position and did not merely leave it alone.
    SmartPointer<View> child = makeView({50.0f, 50.0f});

    Family() {
        // Subviews are laid out in the order they are added, so the sibling is done before the
        // child that refers to it.
        parent->addSubview(sibling);
        parent->addSubview(child);
    }
};

// One addRule call in table form. The order of the rules in a case can change the result: a shift
// right of 5 followed by a shift left of 50 percent of a width of 20 gives x = -10, not -5,
// because the second replaces what the first had gathered.
struct RuleSpec {
    int type;
    // True passes the family's sibling as the reference, false passes null. Without a reference
    // some kinds fall back to an edge of the parent, while others do nothing.
    bool onSibling;
    // Percent or points, depending on the kind. For RULE_RIGHT_OF, 10 is a percent of the parent's
    // width and means 20 points; for RULE_SHIFT_RIGHT, 5 is 5 points.
    float value;
};

// A starting size, the rules and the frame they must give. For RULE_LEFT_OF the sibling with 50,
// the margin is half of 200, so the right edge lies at 10 - 100 = -90 and a child 1 wide starts at
// -91. Two opposite edges also fix the size: 20 and 180 give a width of 160. A width rule wins
// over that, and the left edge at 20 then stays.
struct LayoutCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    // The size before the pass, from which the rules that keep the aspect take their ratio: 40 x
    // 20 brought to a width of 100 gets a height of 100 * 20 / 40 = 50.
    Size childSize;
    std::vector<RuleSpec> rules;
    // An axis without a placing rule ends at 0. Beware of the two ways to sit beside a reference:
    // RULE_RIGHT_OF overlaps it by one point, 10 + 30 - 1 = 39, while RULE_RIGHT_OF_CENTRED sits
    // flush at 40.
    Frame expected;
};

// Worked by hand from the rule table; the child's starting size (0, 0) lays out as 1 x 1.
const LayoutCase kLayoutCases[] = {
    {"SizeRuleAlonePlacesAtTheOrigin", {}, {{hal::RULE_WIDTH_OF_PARENT, false, 50}}, {{0, 0}, {100, 1}}},
    {"TwoEdgesGiveTheWidth",
     {},
     {{hal::RULE_ALIGN_PARENT_LEFT, false, 10}, {hal::RULE_ALIGN_PARENT_RIGHT, false, 10}},
     {{20, 0}, {160, 1}}},
    {"SizeRuleBeatsTwoEdges",
     {},
     {{hal::RULE_ALIGN_PARENT_LEFT, false, 10},
      {hal::RULE_ALIGN_PARENT_RIGHT, false, 10},
      {hal::RULE_WIDTH_OF_PARENT, false, 25}},
     {{20, 0}, {50, 1}}},
    {"RightOfStartsOnePointInsideTheReference", {}, {{hal::RULE_RIGHT_OF, true, 0}}, {{39, 0}, {1, 1}}},
    {"BelowAddsItsMarginOnePointInside", {}, {{hal::RULE_BELOW, true, 10}}, {{0, 34}, {1, 1}}},
    {"LeftOfEndsAtTheReferenceMinusTheMargin", {}, {{hal::RULE_LEFT_OF, true, 50}}, {{-91, 0}, {1, 1}}},
    {"CentreInParentFloorsTheHalf", {20, 10}, {{hal::RULE_CENTRE_IN_PARENT, false, 0}}, {{90, 45}, {20, 10}}},
    {"MinusTwoTakesTheParentsWidth", {}, {{hal::RULE_WIDTH_OF_PARENT, false, -1}}, {{0, 0}, {200, 1}}},
    {"PercentOfWidthReplacesEarlierShifts",
     {20, 10},
     {{hal::RULE_SHIFT_RIGHT, false, 5}, {hal::RULE_SHIFT_LEFT_PERCENT_OF_WIDTH, false, 50}},
     {{-10, 0}, {20, 10}}},
    {"CentreXAtPercent", {20, 10}, {{hal::RULE_CENTRE_X_AT_PERCENT, false, 50}}, {{90, 0}, {20, 10}}},
    {"ShiftsAddUp", {}, {{hal::RULE_SHIFT_DOWN_PERCENT, false, 10}, {hal::RULE_SHIFT_UP, false, 4}}, {{0, 6}, {1, 1}}},
    {"WidthOfParentKeepsTheAspect",
     {40, 20},
     {{hal::RULE_WIDTH_OF_PARENT_KEEP_ASPECT, false, 50}},
     {{0, 0}, {100, 50}}},
    {"AnEdgeAtTheUnsetMarkCountsAsUnset", {}, {{hal::RULE_ALIGN_PARENT_LEFT, false, -5000}}, {{0, 0}, {1, 1}}},
    {"TheFirstRuleOfAKindWins",
     {},
     {{hal::RULE_WIDTH_OF_PARENT, false, 50}, {hal::RULE_WIDTH_OF_PARENT, false, 10}},
     {{0, 0}, {100, 1}}},
    {"WidthFromTheReferencesHeight", {}, {{hal::RULE_WIDTH_FROM_REFERENCE_HEIGHT, true, 50}}, {{0, 0}, {10, 1}}},
    {"BelowCentredOnTheReference", {10, 4}, {{hal::RULE_BELOW_CENTRED, true, 0}}, {{20, 25}, {10, 4}}},
    {"UnknownKindsAreIgnored", {}, {{37, false, 5}, {-1, false, 5}}, {{0, 0}, {1, 1}}},
    // Edges: the margin is a percent of the parent's width (kinds 0, 1) or height (kinds 2, 3).
    {"LeftOfWithoutAReferenceIsARightEdgeAtTheMargin", {}, {{hal::RULE_LEFT_OF, false, 10}}, {{19, 0}, {1, 1}}},
    {"RightOfWithoutAReferenceIsALeftEdgeAtTheMargin", {}, {{hal::RULE_RIGHT_OF, false, 10}}, {{20, 0}, {1, 1}}},
    {"AboveEndsAtTheReferenceMinusTheMargin", {}, {{hal::RULE_ABOVE, true, 10}}, {{0, -6}, {1, 1}}},
    {"AboveAndBelowNeedAReference", {}, {{hal::RULE_ABOVE, false, 10}, {hal::RULE_BELOW, false, 10}}, {{0, 0}, {1, 1}}},
    {"TopAndBottomGiveTheHeight",
     {},
     {{hal::RULE_ALIGN_PARENT_TOP, false, 10}, {hal::RULE_ALIGN_PARENT_BOTTOM, false, 10}},
     {{0, 10}, {1, 80}}},
    {"AlignParentRightAlone", {20, 10}, {{hal::RULE_ALIGN_PARENT_RIGHT, false, 25}}, {{130, 0}, {20, 10}}},
    {"AlignParentBottomAlone", {20, 10}, {{hal::RULE_ALIGN_PARENT_BOTTOM, false, 10}}, {{0, 80}, {20, 10}}},
    {"AFarEdgeTakesOffTheWidthFromLaterRules",
     {},
     {{hal::RULE_ALIGN_PARENT_RIGHT, false, 0}, {hal::RULE_WIDTH_OF_PARENT, false, 25}},
     {{150, 0}, {50, 1}}},
    // Placed beside the sibling at (10, 5), 30 x 20.
    {"CentreOnTheReference", {10, 4}, {{hal::RULE_CENTRE_ON, true, 0}}, {{20, 13}, {10, 4}}},
    {"RightOfTheReferenceCentred", {10, 4}, {{hal::RULE_RIGHT_OF_CENTRED, true, 0}}, {{40, 13}, {10, 4}}},
    {"LeftOfTheReferenceCentred", {4, 4}, {{hal::RULE_LEFT_OF_CENTRED, true, 0}}, {{6, 13}, {4, 4}}},
    {"AboveTheReferenceCentred", {10, 4}, {{hal::RULE_ABOVE_CENTRED, true, 0}}, {{20, 1}, {10, 4}}},
    {"ReferenceRulesWithoutAReferenceDoNothing",
     {10, 4},
     {{hal::RULE_CENTRE_ON, false, 0}, {hal::RULE_WIDTH_OF_REFERENCE, false, 50}},
     {{0, 0}, {10, 4}}},
    // Sizes.
    {"HeightOfParent", {}, {{hal::RULE_HEIGHT_OF_PARENT, false, 30}}, {{0, 0}, {1, 30}}},
    {"HeightOfParentKeepsTheAspect",
     {40, 20},
     {{hal::RULE_HEIGHT_OF_PARENT_KEEP_ASPECT, false, 50}},
     {{0, 0}, {100, 50}}},
    {"WidthOfTheReference", {}, {{hal::RULE_WIDTH_OF_REFERENCE, true, 50}}, {{0, 0}, {15, 1}}},
    {"HeightOfTheReference", {}, {{hal::RULE_HEIGHT_OF_REFERENCE, true, 50}}, {{0, 0}, {1, 10}}},
    {"WidthOfTheReferenceKeepsTheAspect",
     {40, 20},
     {{hal::RULE_WIDTH_OF_REFERENCE_KEEP_ASPECT, true, 100}},
     {{0, 0}, {30, 15}}},
    {"HeightOfTheReferenceKeepsTheAspect",
     {40, 20},
     {{hal::RULE_HEIGHT_OF_REFERENCE_KEEP_ASPECT, true, 50}},
     {{0, 0}, {20, 10}}},
    {"HeightFromTheReferencesWidth", {}, {{hal::RULE_HEIGHT_FROM_REFERENCE_WIDTH, true, 50}}, {{0, 0}, {1, 15}}},
    // Offsets, in percent of the parent or in points.
    {"ShiftLeftPercent", {}, {{hal::RULE_SHIFT_LEFT_PERCENT, false, 10}}, {{-20, 0}, {1, 1}}},
    {"ShiftRightAndUpPercent",
     {},
     {{hal::RULE_SHIFT_RIGHT_PERCENT, false, 10}, {hal::RULE_SHIFT_UP_PERCENT, false, 10}},
     {{20, -10}, {1, 1}}},
    {"ShiftLeftAndDownInPoints",
     {},
     {{hal::RULE_SHIFT_LEFT, false, 3}, {hal::RULE_SHIFT_DOWN, false, 4}},
     {{-3, 4}, {1, 1}}},
    {"CentreYAtPercent", {20, 10}, {{hal::RULE_CENTRE_Y_AT_PERCENT, false, 50}}, {{0, 45}, {20, 10}}},
    // Rules see the working size left by the rules before them, not the ones after.
    {"CentringAfterASizeRuleUsesTheNewWidth",
     {},
     {{hal::RULE_WIDTH_OF_PARENT, false, 50}, {hal::RULE_CENTRE_IN_PARENT, false, 0}},
     {{50, 49.5f}, {100, 1}}},
    {"CentringBeforeASizeRuleUsesTheOldWidth",
     {},
     {{hal::RULE_CENTRE_IN_PARENT, false, 0}, {hal::RULE_WIDTH_OF_PARENT, false, 50}},
     {{99.5f, 49.5f}, {100, 1}}},
};

class ViewLayoutRules : public testing::TestWithParam<LayoutCase> {};

// The family is built anew for every case, so no rule or size carries over from the one before.
TEST_P(ViewLayoutRules, ResolvesTheFrame) {
    const LayoutCase& c = GetParam();
    Family family;
    family.child->setSize(c.childSize, false);
    for (const RuleSpec& rule : c.rules) {
        family.child->addRule(rule.type, rule.onSibling ? family.sibling : nullptr, rule.value);
    }
    // The pass starts at the parent and reaches the child from there, after which the child must
    // no longer be dirty.
    family.parent->layout(true);
    expectFrame(family.child->getFrame(), c.expected);
    EXPECT_FALSE(family.child->isLayoutDirty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ViewLayoutRules, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The early view depends on the late one but was added first, so it is laid out first. One pass
// does not go back to correct it, and its position stays based on the old frame.
TEST(ViewLayout, ASiblingLaidOutLaterIsSeenAsItWasBeforeThePass) {
    Family family;
    SmartPointer<View> early = makeView();
    SmartPointer<View> late = makeView();
    family.parent->addSubview(early);
    family.parent->addSubview(late);
    early->addRule(hal::RULE_RIGHT_OF, late, 0);
    late->addRule(hal::RULE_ALIGN_PARENT_LEFT, nullptr, 50);
    family.parent->layout(true);
    EXPECT_FLOAT_EQ(late->getPosition().x, 100.0f);
    // The late view still stood at (0, 0) and 0 wide: 0 + 0 - 1.
    EXPECT_FLOAT_EQ(early->getPosition().x, -1.0f);
}

// The wrapped size is the largest right and bottom edge among the children: max(5 + 10, 20 + 15) =
// 35 and max(5 + 10, 0 + 40) = 40. Resizing must not leave the box dirty.
TEST(ViewLayout, WrapRulesFitTheFurthestChildEdgeAndEndClean) {
    SmartPointer<View> box = makeView({3, 3}, {500, 500});
    box->addRule(hal::RULE_WRAP_WIDTH, nullptr, 0);
    box->addRule(hal::RULE_WRAP_HEIGHT, nullptr, 0);
    box->addSubview(makeView({5, 5}, {10, 10}));
    box->addSubview(makeView({20, 0}, {15, 40}));
    box->layout(true);
    EXPECT_FALSE(box->isLayoutDirty());
    expectFrame(box->getFrame(), {{0, 0}, {35, 40}});

    // Without children the wrapped width is 0, and the height, which has no rule, keeps its 50.
    SmartPointer<View> empty = makeView({}, {50, 50});
    empty->addRule(hal::RULE_WRAP_WIDTH, nullptr, 0);
    empty->layout(true);
    expectFrame(empty->getFrame(), {{0, 0}, {0, 50}});
}

// A rule does not keep its reference alive. Resetting the local pointer destroys the view, and the
// rule then acts as if it had been given null. Had the reference counted, x would be 60 + 30 - 1 +
// 20 = 109.
TEST(ViewLayout, ADestroyedReferenceCountsAsNone) {
    Family family;
    SmartPointer<View> reference = makeView({60, 0}, {30, 20});
    family.child->addRule(hal::RULE_RIGHT_OF, reference, 10);
    reference.reset();
    family.parent->layout(true);
    // With no reference the left edge is the margin alone: 10 percent of 200.
    EXPECT_FLOAT_EQ(family.child->getPosition().x, 20.0f);
}

TEST(ViewLayout, ARuleAsksTheSuperviewAndTheReferenceOnlyForWhatItReads) {
    // Asking a view without rules for its size or position lays it out, which leaves it clean.
    Family family;
    // Shifts in points read neither the superview nor the reference, so both stay dirty although a
    // reference was passed.
    family.child->addRule(hal::RULE_SHIFT_RIGHT, family.sibling, 4);
    family.child->addRule(hal::RULE_SHIFT_DOWN, family.sibling, 2);
    family.child->layout(false);
    EXPECT_TRUE(family.parent->isLayoutDirty());
    EXPECT_TRUE(family.sibling->isLayoutDirty());
    EXPECT_EQ(family.child->getPosition(), Point(4, 2));

    // A percent needs the parent's width, and asking for it cleans the parent. The shifts add up:
    // 4 points plus 10 percent of 200 is 24.
    family.child->addRule(hal::RULE_SHIFT_RIGHT_PERCENT, nullptr, 10);
    family.child->layout(false);
    EXPECT_FALSE(family.parent->isLayoutDirty());
    EXPECT_FLOAT_EQ(family.child->getPosition().x, 24.0f);
}

TEST(ViewLayout, RuleChangesAndWhenTheyLayOut) {
    Family family;
    family.child->addRule(hal::RULE_WIDTH_OF_PARENT, nullptr, 50);
    family.parent->layout(true);
    ASSERT_FLOAT_EQ(family.child->getSize().width, 100.0f);

    // Taking away a kind the view does not hold changes nothing, so no new pass is asked for.
    family.child->removeRule(hal::RULE_ALIGN_PARENT_TOP);
    EXPECT_FALSE(family.child->isLayoutDirty());

    // setRule lays out between taking the old rule away and adding the new one, which waits for the next pass.
    family.child->setRule(hal::RULE_WIDTH_OF_PARENT, nullptr, 10);
    // The count of 2 shows that setRule replaced the old width rule and did not add a second one
    // beside it.
    family.child->addRule(hal::RULE_ALIGN_PARENT_LEFT, nullptr, 50);
    EXPECT_TRUE(family.child->isLayoutDirty());
    EXPECT_EQ(family.child->getNumberRules(), 2);
    // Both waiting rules take effect now: the left edge at 50 percent of 200 and a width of 10
    // percent of 200.
    family.parent->layout(false);
    expectFrame(family.child->getFrame(), {{100, 0}, {20, 1}});
}

// The starting y of 50 gives way to the top edge at 0 plus the shift of 4, and the size stays 10 x
// 10. The reference still counts although it shares no parent with the view.
TEST(ViewLayout, WithoutASuperviewOnlyTheRulesThatNeedNoneApply) {
    SmartPointer<View> lone = makeView({50, 50}, {10, 10});
    SmartPointer<View> reference = makeView({30, 0}, {20, 5});
    lone->addRule(hal::RULE_ALIGN_PARENT_TOP, nullptr, 50);   // top 0
    lone->addRule(hal::RULE_WIDTH_OF_PARENT, nullptr, 50);    // nothing
    lone->addRule(hal::RULE_SHIFT_DOWN_PERCENT, nullptr, 10); // nothing
    lone->addRule(hal::RULE_SHIFT_DOWN, nullptr, 4);
    lone->addRule(hal::RULE_RIGHT_OF, reference, 10); // no margin without a parent: 30 + 20 - 1
    lone->layout(false);
    expectFrame(lone->getFrame(), {{49, 4}, {10, 10}});
}

// The aspect is taken from the size of 1 x 1 used for layout. Dividing the stored 0 by 0 would
// give NaN, which fails the comparison with 50.
TEST(ViewLayout, ZeroSizeKeepsALayoutSizeOfOne) {
    Family family;
    family.child->setSize({0, 0}, false);
    family.child->addRule(hal::RULE_HEIGHT_OF_PARENT_KEEP_ASPECT, nullptr, 50);
    family.parent->layout(true);
    // h = 50, w = 1 / 1 * 50: no division by a zero size.
    expectFrame(family.child->getFrame(), {{0, 0}, {50, 50}});
}

} // namespace
