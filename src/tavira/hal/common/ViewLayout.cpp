// Resolving a view's layout rules into its frame.
#include "tavira/hal/common/View.h"

#include <algorithm>
#include <cmath>

namespace hal {
namespace {

/// An edge that comes out at exactly this value was never set.
constexpr float kUnsetEdge = -10000.0f;
/// A result width or height of exactly this takes the superview's.
constexpr float kMatchParent = -2.0f;
constexpr float kPercent = 0.01f;

bool isSet(float edge) {
    return edge != kUnsetEdge;
}

/// The running values of one pass over the rules.
struct Work {
    // The size at the start of the pass. It stays fixed, as the source of aspect ratios and the
    // value that tells resolve whether a size rule changed anything.
    Size layoutSize;
    float w = 1.0f; ///< Working size; size rules change it for the rules after them.
    float h = 1.0f;
    float left = kUnsetEdge;
    float right = kUnsetEdge;
    float top = kUnsetEdge;
    float bottom = kUnsetEdge;
    // Top-left used on an axis where no edge was set; a later placing rule overwrites an earlier
    // one.
    float baseX = 0.0f;
    float baseY = 0.0f;
    // Added after the position is resolved, so shifts also move a view placed by its edges.
    float offX = 0.0f;
    float offY = 0.0f;
    // Only noted during the pass, because the children's extents are known after they have been
    // laid out.
    bool fitWidth = false;
    bool fitHeight = false;
    float p = 0.0f; ///< Kinds 0 to 3 keep their margin here from one rule to the next.
};

/// What one rule measures against; a missing superview or reference leaves its values unread.
struct Measures {
    View* parent = nullptr;
    Size parentSize;
    View* reference = nullptr;
    Point referencePosition;
    Size referenceSize;
    float v = 0.0f;
};

void edgeRule(Work& work, const Measures& m, int kind) {
    const bool horizontal = kind == RULE_LEFT_OF || kind == RULE_RIGHT_OF;
    if (m.parent) {
        // The margin is a percentage of the superview: 25 with a width of 200 gives 50. With no
        // superview it stays at its starting 0.
        work.p = m.v * kPercent * (horizontal ? m.parentSize.width : m.parentSize.height);
    }
    const float rx = m.referencePosition.x, ry = m.referencePosition.y;
    const float rw = m.referenceSize.width, rh = m.referenceSize.height;
    switch (kind) {
    case RULE_LEFT_OF:
        // With a margin of 50 and a reference at x = 100, the right edge lands on 50.
        work.right = m.reference ? rx - work.p : work.p;
        break;
    case RULE_RIGHT_OF:
        work.left = m.reference ? rx + rw - 1.0f + work.p : work.p;
        // The left edge counts from the reference's last point, hence the 1 taken off: x = 100,
        // width 80 and margin 50 give 229.
        break;
    case RULE_ABOVE:
        // Unlike the horizontal pair, these two kinds set no edge without a reference.
        if (m.reference) {
            work.bottom = ry - work.p;
        }
        break;
    case RULE_BELOW:
        if (m.reference) {
            work.top = ry + rh - 1.0f + work.p;
        }
        break;
    default:
        break;
    }
}

void beside(Work& work, const Measures& m, int kind) {
    if (!m.reference) {
        return;
    }
    const float rx = m.referencePosition.x, ry = m.referencePosition.y;
    const float rw = m.referenceSize.width, rh = m.referenceSize.height;
    // Centring uses the working size, so a size rule must stand earlier in the list to count here.
    // A reference at x = 100, 50 wide, and a working width of 20 give 115.
    const float centredX = rx + rw / 2 - work.w / 2;
    const float centredY = ry + rh / 2 - work.h / 2;
    switch (kind) {
    case RULE_CENTRE_ON:
        work.baseX = centredX, work.baseY = centredY;
        break;
    case RULE_RIGHT_OF_CENTRED:
        // Placed flush against the reference, with no margin and no point of overlap.
        work.baseX = rx + rw, work.baseY = centredY;
        break;
    case RULE_LEFT_OF_CENTRED:
        work.baseX = rx - work.w, work.baseY = centredY;
        break;
    case RULE_ABOVE_CENTRED:
        work.baseX = centredX, work.baseY = ry - work.h;
        break;
    case RULE_BELOW_CENTRED:
        work.baseX = centredX, work.baseY = ry + rh;
        break;
    default:
        break;
    }
}

void alignInParent(Work& work, const Measures& m, int kind) {
    const float pw = m.parentSize.width, ph = m.parentSize.height;
    if (kind == RULE_ALIGN_PARENT_LEFT) {
        // The value is an inset in percent. In a superview 320 wide, 25 here sets left to 80, and
        // 25 on the right sets right to 240; together they make a width of 160 unless a size rule
        // changes it.
        work.left = m.parent ? m.v * kPercent * pw : 0.0f;
        return;
    }
    if (kind == RULE_ALIGN_PARENT_TOP) {
        work.top = m.parent ? m.v * kPercent * ph : 0.0f;
        return;
    }
    if (!m.parent) {
        return;
    }
    switch (kind) {
    case RULE_ALIGN_PARENT_RIGHT:
        work.right = pw - m.v * kPercent * pw;
        break;
    case RULE_ALIGN_PARENT_BOTTOM:
        work.bottom = ph - m.v * kPercent * ph;
        break;
    case RULE_CENTRE_IN_PARENT:
        // Only the superview's half is rounded down: 321 gives 160, and a working width of 20 then
        // starts at 150.
        work.baseX = std::floor(pw / 2) - work.w / 2;
        work.baseY = std::floor(ph / 2) - work.h / 2;
        break;
    default:
        break;
    }
}

/// The four size rules of the superview, and of the reference, in this order.
enum SizeFrom : int {
    SIZED_WIDTH = 0,
    SIZED_HEIGHT = 1,
    SIZED_WIDTH_KEEP_ASPECT = 2,
    SIZED_HEIGHT_KEEP_ASPECT = 3,
};

/// Sizes from a measured width and height (the superview's or the reference's).
void sizeFrom(Work& work, float mw, float mh, float v, int sizeFrom) {
    // The ratio comes from the size at the start of the pass, not from the working size, so
    // earlier size rules do not bend it. Both sides are at least 1, so neither division meets a
    // zero.
    const float aspect = work.layoutSize.height / work.layoutSize.width;
    switch (sizeFrom) {
    case SIZED_WIDTH:
        work.w = v * kPercent * mw;
        break;
    case SIZED_HEIGHT:
        work.h = v * kPercent * mh;
        break;
    // For a view of 200 x 100, 50 percent of a 320 wide superview gives w = 160 and h = 80.
    case SIZED_WIDTH_KEEP_ASPECT:
        work.w = v * kPercent * mw;
        work.h = aspect * work.w;
        break;
    case SIZED_HEIGHT_KEEP_ASPECT:
        work.h = v * kPercent * mh;
        work.w = work.layoutSize.width / work.layoutSize.height * work.h;
        break;
    default:
        break;
    }
}

void sizeRule(Work& work, const Measures& m, int kind) {
    if (kind <= RULE_HEIGHT_OF_PARENT_KEEP_ASPECT) {
        if (m.parent) {
            // The subtraction maps kinds 14 to 17 onto SizeFrom 0 to 3, and the call for
            // references does the same with 20 to 23. Both enums must keep matching order.
            sizeFrom(work, m.parentSize.width, m.parentSize.height, m.v, kind - RULE_WIDTH_OF_PARENT);
        }
        return;
    }
    if (!m.reference) {
        return;
    }
    const float rw = m.referenceSize.width, rh = m.referenceSize.height;
    // The crossed kinds take one side from the reference's other side: 200 percent of a height of
    // 30 gives a width of 60.
    if (kind == RULE_WIDTH_FROM_REFERENCE_HEIGHT) {
        work.w = m.v * kPercent * rh;
    } else if (kind == RULE_HEIGHT_FROM_REFERENCE_WIDTH) {
        work.h = m.v * kPercent * rw;
    } else {
        sizeFrom(work, rw, rh, m.v, kind - RULE_WIDTH_OF_REFERENCE);
    }
}

void offsetRule(Work& work, const Measures& m, int kind) {
    const float pw = m.parentSize.width, ph = m.parentSize.height, v = m.v;
    switch (kind) {
    case RULE_SHIFT_LEFT:
        work.offX -= v;
        return;
    case RULE_SHIFT_DOWN:
        work.offY += v;
        return;
    case RULE_SHIFT_RIGHT:
        work.offX += v;
        return;
    case RULE_SHIFT_UP:
        work.offY -= v;
        return;
    case RULE_SHIFT_LEFT_PERCENT_OF_WIDTH:
        // This kind assigns where the others add: horizontal shifts earlier in the list are
        // replaced and later ones add to it. It reads the working width, so its place among the
        // size rules matters too.
        work.offX = -(v * kPercent * work.w);
        return;
    default:
        break;
    }
    // Shifts in points have returned by now; the kinds below need the superview's size and do
    // nothing without one.
    if (!m.parent) {
        return;
    }
    switch (kind) {
    case RULE_SHIFT_LEFT_PERCENT:
        work.offX -= v * kPercent * pw;
        break;
    case RULE_SHIFT_DOWN_PERCENT:
        work.offY += v * kPercent * ph;
        break;
    case RULE_SHIFT_RIGHT_PERCENT:
        work.offX += v * kPercent * pw;
        break;
    case RULE_SHIFT_UP_PERCENT:
        work.offY -= v * kPercent * ph;
        break;
    case RULE_CENTRE_X_AT_PERCENT:
        // Lands the centre on the percentage when the base is 0: 50 percent of 320 with a working
        // width of 40 gives 140. With another base or a set edge, the amount is added to that.
        work.offX += v * kPercent * pw - work.w / 2;
        break;
    case RULE_CENTRE_Y_AT_PERCENT:
        work.offY += v * kPercent * ph - work.h / 2;
        break;
    default:
        break;
    }
}

/// Other kinds stay in the list, but layout neither measures nor applies them.
bool isKnownKind(int kind) {
    return kind >= RULE_LEFT_OF && kind <= RULE_SHIFT_LEFT_PERCENT_OF_WIDTH;
}

/// Whether the kind reads the superview's size. Only what a kind reads is asked for: asking a view for its size or
/// position may lay it out.
bool readsParent(int kind) {
    // Must stay in step with the rule functions: a kind that uses parentSize but is missing here
    // would compute with a default Size.
    return kind <= RULE_BELOW || (kind >= RULE_ALIGN_PARENT_LEFT && kind <= RULE_HEIGHT_OF_PARENT_KEEP_ASPECT) ||
           (kind >= RULE_SHIFT_LEFT_PERCENT && kind <= RULE_SHIFT_UP_PERCENT) || kind == RULE_CENTRE_X_AT_PERCENT ||
           kind == RULE_CENTRE_Y_AT_PERCENT;
}

/// Whether the kind reads the reference's size and position.
bool readsReference(int kind) {
    return kind <= RULE_BELOW_CENTRED || (kind >= RULE_WIDTH_OF_REFERENCE && kind <= RULE_HEIGHT_FROM_REFERENCE_WIDTH);
}

void applyRule(Work& work, const Measures& m, int kind) {
    // The tests run in kind order and rely on isKnownKind having passed. The wrap kinds, 18 and
    // 19, sit between the two groups of size rules, so they are caught before the range test that
    // ends at 25.
    if (kind <= RULE_BELOW) {
        edgeRule(work, m, kind);
    } else if (kind <= RULE_BELOW_CENTRED) {
        beside(work, m, kind);
    } else if (kind <= RULE_CENTRE_IN_PARENT) {
        alignInParent(work, m, kind);
    } else if (kind == RULE_WRAP_WIDTH) {
        work.fitWidth = true;
    } else if (kind == RULE_WRAP_HEIGHT) {
        work.fitHeight = true;
    } else if (kind <= RULE_HEIGHT_FROM_REFERENCE_WIDTH) {
        sizeRule(work, m, kind);
    } else {
        offsetRule(work, m, kind);
    }
}

/// One side of the result: from its first edge, else from its far edge, else the base position.
float resolveAxis(float nearEdge, float farEdge, float extent, float base, float& resultExtent) {
    if (isSet(nearEdge)) {
        if (isSet(farEdge)) {
            // Two set edges fix the extent in whole points: 30 and 130.7 give 100. Edges in
            // reverse order still give a positive extent.
            resultExtent = std::fabs(std::trunc(farEdge - nearEdge));
        }
        return nearEdge;
    }
    // A far edge alone places the view by its working extent: 130 with an extent of 40 starts at
    // 90.
    return isSet(farEdge) ? farEdge - extent : base;
}

} // namespace

/// The steps of View::layout that resolve the view's own rules.
struct ViewLayoutPass {
    static Measures measure(View& view, const LayoutRule& rule, SmartPointer<View>& heldReference) {
        Measures m;
        m.v = rule.value;
        m.parent = view.superview;
        if (m.parent && readsParent(rule.type)) {
            // s_layoutInProgress is set during this call, so View's getters do not resolve a dirty
            // superview or reference that has rules; they return its stored frame. A sibling used
            // as reference therefore gives fresh values only if it was laid out earlier.
            m.parentSize = m.parent->getSize();
        }
        // A reference that has been destroyed since the rule was made is no reference.
        if (rule.reference && !rule.watch.expired()) {
            // Held in the caller's variable, so the reference outlives the getters below and the
            // rule that uses the measures.
            heldReference = holdWhileShared(rule.reference);
            m.reference = rule.reference;
            if (readsReference(rule.type)) {
                m.referencePosition = m.reference->getPosition();
                m.referenceSize = m.reference->getSize();
            }
        }
        return m;
    }

    static Work applyRules(View& view) {
        Work work;
        work.layoutSize = view.layoutSize;
        work.w = view.layoutSize.width;
        work.h = view.layoutSize.height;
        // Rules apply in the order they were added, since sizes and margins carry over from one to
        // the next. The index and the copied rule stay usable even if a getter called while
        // measuring changes the list.
        for (size_t i = 0; i < view.rules.size(); ++i) {
            const LayoutRule rule = view.rules[i];
            if (!isKnownKind(rule.type)) {
                continue;
            }
            SmartPointer<View> heldReference;
            const Measures m = measure(view, rule, heldReference);
            applyRule(work, m, rule.type);
        }
        return work;
    }

    static Frame resolve(View& view, const Work& work) {
        Size result = view.layoutSize;
        const float x = resolveAxis(work.left, work.right, work.w, work.baseX, result.width);
        const float y = resolveAxis(work.top, work.bottom, work.h, work.baseY, result.height);
        // A size rule counts only if it moved the working size away from the starting one; it then
        // beats the extent between two edges. From a width of 100, edges at 80 and 240 give 160,
        // but a rule asking for 120 makes it 120.
        if (work.w != view.layoutSize.width) {
            result.width = work.w;
        }
        if (work.h != view.layoutSize.height) {
            result.height = work.h;
        }
        View* parent = view.superview;
        if (parent && (result.width == kMatchParent || result.height == kMatchParent)) {
            const Size parentSize = parent->getSize();
            if (result.width == kMatchParent && parentSize.width != kMatchParent) {
                result.width = parentSize.width;
            }
            if (result.height == kMatchParent && parentSize.height != kMatchParent) {
                result.height = parentSize.height;
            }
        }
        // The position was worked out from the working size, before any superview size was
        // substituted.
        return {{x + work.offX, y + work.offY}, result};
    }

    static void fitToChildren(View& view, const Work& work, Frame frame) {
        float maxRight = 0.0f;
        float maxBottom = 0.0f;
        for (const auto& child : view.subviews) {
            // The in-progress flag is down here, so a child that is still dirty resolves its rules
            // before it is measured. getSize includes the child's transform.
            const Point p = child->getPosition();
            const Size s = child->getSize();
            // The extent runs from this view's own origin to the farthest child edge: children at
            // 10 + 40 and 30 + 60 give 90. With no children it is 0.
            maxRight = std::max(maxRight, p.x + s.width);
            maxBottom = std::max(maxBottom, p.y + s.height);
        }
        if (work.fitWidth) {
            frame.size.width = maxRight;
        }
        if (work.fitHeight) {
            frame.size.height = maxBottom;
        }
        // setFrame marks the view dirty when the size changes, and applyFrame may then ask for the
        // size; the flag keeps that from starting a second pass over the rules.
        View::s_layoutInProgress = true;
        view.setFrame(frame, false);
        View::s_layoutInProgress = false;
    }

    static void run(View& view, bool force) {
        // Without rules the stored frame stands, but children may still have rules to resolve.
        if (view.rules.empty()) {
            view.layoutDirty = false;
            if (!view.subviews.empty()) {
                view.layoutSubviews(force);
            }
            return;
        }
        // A clean view keeps its frame, yet the walk goes on, because a dirty descendant does not
        // mark its ancestors.
        if (!view.layoutDirty && !force) {
            if (!view.subviews.empty()) {
                view.layoutSubviews(force);
            }
            return;
        }
        // The view stays dirty on this path, so a later layout resolves it.
        if (View::s_layoutInProgress) {
            return;
        }
        View::s_layoutInProgress = true;
        const Work work = applyRules(view);
        const Frame frame = resolve(view, work);
        view.setFrame(frame, false);
        // Lowered before the children are visited; otherwise those with rules to resolve would
        // return at the check above and keep their old frames.
        View::s_layoutInProgress = false;
        view.layoutSubviews(force);
        if (work.fitWidth || work.fitHeight) {
            fitToChildren(view, work, frame);
        }
        // Cleared last, because both setFrame calls raise it whenever they change the frame.
        view.layoutDirty = false;
    }
};

void View::layout(bool force) {
    ViewLayoutPass::run(*this, force);
}

void View::layoutSubviews(bool force) {
    // A child's layout may take the tree apart; walk a held copy.
    const std::vector<SmartPointer<View>> children = subviews;
    for (const auto& child : children) {
        child->layout(force);
    }
}

void View::addRule(int type, const SmartPointer<View>& reference, float value) {
    const bool present =
        std::any_of(rules.begin(), rules.end(), [type](const LayoutRule& r) { return r.type == type; });
    if (present) {
        return;
    }
    LayoutRule rule;
    rule.type = type;
    rule.reference = reference.get();
    if (reference) {
        // The token is a member of the reference and expires with it, so measure can tell a dead
        // pointer without touching it.
        rule.watch = reference->lifeWatch;
    }
    rule.value = value;
    rules.push_back(rule);
    layoutDirty = true;
}

void View::removeRule(int type) {
    const auto removed =
        std::remove_if(rules.begin(), rules.end(), [type](const LayoutRule& r) { return r.type == type; });
    if (removed == rules.end()) {
        return;
    }
    rules.erase(removed, rules.end());
    layoutDirty = true;
    // Removing the last rule leaves the view at the frame it had. When no rule of the kind exists,
    // the early return skips this layout.
    layout(false);
}

void View::setRule(int type, const SmartPointer<View>& reference, float value) {
    // Removal comes first because addRule ignores a kind already present. The replacement goes to
    // the end of the list, which matters to rules that read the working size.
    removeRule(type);
    addRule(type, reference, value);
}

void View::removeAllRules() {
    // Neither marks the view dirty nor lays it out, so the frame last resolved stays in place.
    rules.clear();
}

int View::getNumberRules() {
    return static_cast<int>(rules.size());
}

void View::relayout() {
    // Not forced: a clean view with rules keeps its frame and only passes the call on to its
    // children.
    layout(false);
}

} // namespace hal
