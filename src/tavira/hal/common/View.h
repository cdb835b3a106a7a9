// The base of every widget and screen: a rectangle placed by layout rules, with child views and one platform object.
#pragma once

#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/SmartPointer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hal {

/// What callers pass to addRule. y grows downward; "percent" values are of the superview's size unless said.
enum RuleKind : int32_t {
    RULE_LEFT_OF = 0,
    RULE_RIGHT_OF = 1,
    RULE_ABOVE = 2,
    RULE_BELOW = 3,
    RULE_CENTRE_ON = 4,
    RULE_RIGHT_OF_CENTRED = 5,
    RULE_LEFT_OF_CENTRED = 6,
    RULE_ABOVE_CENTRED = 7,
    RULE_BELOW_CENTRED = 8,
    RULE_ALIGN_PARENT_LEFT = 9,
    RULE_ALIGN_PARENT_TOP = 10,
    RULE_ALIGN_PARENT_RIGHT = 11,
    RULE_ALIGN_PARENT_BOTTOM = 12,
    RULE_CENTRE_IN_PARENT = 13,
    RULE_WIDTH_OF_PARENT = 14,
    RULE_HEIGHT_OF_PARENT = 15,
    RULE_WIDTH_OF_PARENT_KEEP_ASPECT = 16,
    RULE_HEIGHT_OF_PARENT_KEEP_ASPECT = 17,
    RULE_WRAP_WIDTH = 18,
    RULE_WRAP_HEIGHT = 19,
    RULE_WIDTH_OF_REFERENCE = 20,
    RULE_HEIGHT_OF_REFERENCE = 21,
    RULE_WIDTH_OF_REFERENCE_KEEP_ASPECT = 22,
    RULE_HEIGHT_OF_REFERENCE_KEEP_ASPECT = 23,
    RULE_WIDTH_FROM_REFERENCE_HEIGHT = 24,
    RULE_HEIGHT_FROM_REFERENCE_WIDTH = 25,
    RULE_SHIFT_LEFT_PERCENT = 26,
    RULE_SHIFT_DOWN_PERCENT = 27,
    RULE_SHIFT_RIGHT_PERCENT = 28,
    RULE_SHIFT_UP_PERCENT = 29,
    RULE_SHIFT_LEFT = 30,
    RULE_SHIFT_DOWN = 31,
    RULE_SHIFT_RIGHT = 32,
    RULE_SHIFT_UP = 33,
    RULE_CENTRE_X_AT_PERCENT = 34,
    RULE_CENTRE_Y_AT_PERCENT = 35,
    RULE_SHIFT_LEFT_PERCENT_OF_WIDTH = 36,
};

class View;

/// One rule of a view. The reference is not held: a reference destroyed while the rule exists counts as none.
struct LayoutRule {
    int32_t type = RULE_LEFT_OF;     ///< A RuleKind; other values stay in the list and are ignored.
    View* reference = nullptr;       ///< The view measured against, or null.
    std::weak_ptr<const void> watch; ///< Expires when the reference is destroyed.
    float value = 0.0f;              ///< Percent (used times 0.01) or points, by kind.
};

/// Touch phases the platform reports.
enum TouchPhase : int {
    TOUCH_DOWN = 0,
    TOUCH_UP = 1,
    TOUCH_MOVED = 2,
    TOUCH_CANCELLED = 3,
};

class View : public refCountable {
public:
    class OnTappedDelegate {
    public:
        virtual ~OnTappedDelegate() = default;
        virtual void onTapped(const SmartPointer<View>& view) = 0;
    };
    class ViewDelegate {
    public:
        virtual ~ViewDelegate() = default;
        virtual void viewLoaded() = 0;
    };

    /// Registers the view and gives it a plain platform view.
    View();
    /// Registers the view; the platform object only when asked (widgets make their own kind).
    explicit View(bool createPlatformView);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    virtual void platformAddSubview(const SmartPointer<View>& child);
    /// Only the platform order changes; subviews keeps its order.
    virtual void sendSubviewToBack(const SmartPointer<View>& child);
    virtual void addSubview(const SmartPointer<View>& child);
    virtual void removeFromSuperview();
    virtual int getNumSubviews();
    /// Null outside 0 to getNumSubviews() - 1.
    virtual SmartPointer<View> getSubview(int index);
    /// Takes whole subtrees apart.
    virtual void removeAllSubviews();

    virtual void setFrame(const Frame& frame, bool relayout);
    virtual Frame getFrame();
    virtual void setPosition(const Point& position, bool relayout);
    virtual Point getPosition();
    virtual void setCentre(const Point& centre, bool relayout);
    virtual Point getCentre();
    virtual void setSize(const Size& size, bool relayout);
    /// Scaled by the transform's column lengths when it is not the identity.
    virtual Size getSize();
    virtual void setAuxSize(const Size& size, bool relayout);
    virtual Size getAuxSize();

    virtual void setAlpha(float alpha);
    virtual float getAlpha();
    virtual void setHidden(bool hidden);
    virtual bool getHidden();
    virtual void setAuxPoint(const Point& point);
    virtual Point getAuxPoint();
    virtual void setAuxValue(float value);
    virtual float getAuxValue();
    virtual bool isUserInteractionEnabled();
    virtual void setUserInteractionEnabled(bool enabled);

    /// The first rule of a kind wins; a later one of the same kind is ignored.
    virtual void addRule(int type, const SmartPointer<View>& reference, float value);
    /// Replaces the rule of that kind, and lays out at once.
    virtual void setRule(int type, const SmartPointer<View>& reference, float value);
    virtual void removeAllRules();
    virtual void removeRule(int type);
    virtual void layout(bool force);
    virtual void layoutSubviews(bool force);
    virtual int getNumberRules();
    virtual void relayout();

    /// A Colour word, 0xBBGGRRAA.
    virtual void setBackgroundColour(uint32_t colour);
    virtual void setTransform(const Transform& transform);
    virtual void setTransformOrigin(const Point& origin);
    virtual const Transform& getTransform();

    virtual void onLoaded();
    /// The location is in the view's own coordinates; phase is a TouchPhase.
    virtual void onTouch(int touchIndex, int phase, const Point& location);
    /// Pushes the frame to the platform object.
    virtual void applyFrame();
    virtual const char* getClassName();

    void setClipsSubviews(bool clips);
    void setOnTappedDelegate(OnTappedDelegate* delegate) { onTappedDelegate = delegate; }
    void setViewDelegate(ViewDelegate* delegate) { viewDelegate = delegate; }

    /// Appends the child (held) and gives it this view as superview; a child already here is logged and left.
    void addChild(const SmartPointer<View>& child);
    /// Drops the view from subviews, searching from the end.
    void removeChild(View* view);
    /// Lets go of every child at once, without asking each to leave its platform superview.
    void detachAllSubviews();

    View* getSuperview() const { return superview; }
    int32_t getViewId() const { return viewId; }
    void setViewId(int32_t id) { viewId = id; }
    uint32_t getPlatformHandle() const { return platformHandle ? *platformHandle : 0; }
    bool isLayoutDirty() const { return layoutDirty; }
    const std::vector<LayoutRule>& getRules() const { return rules; }

    /// True while some view resolves its own rules; blocks re-entry from the getters it calls.
    static inline bool s_layoutInProgress = false;

protected:
    /// Gives the view a handle cell holding the handle (widgets that make their own platform object).
    void setPlatformHandle(uint32_t handle);
    /// The frame as stored: no layout runs and the transform is not applied.
    Frame storedFrame() const { return {position, size}; }

private:
    friend struct ViewLayoutPass;

    void createPlatformObject();

    staticCount<View> instanceCount;
    std::unique_ptr<uint32_t> platformHandle; ///< Null until the platform object exists.
    int32_t viewId = -1;                      ///< The registry's key for this view.
    Point position;                           ///< Top-left, in the superview's coordinates.
    Size size;
    Size layoutSize = {1.0f, 1.0f}; ///< size with each component raised to at least 1.
    Point centre;                   ///< As last given to setCentre.
    Size auxSize;
    bool centreAnchored = false;       ///< The position was last given as a centre.
    bool originAnchored = false;       ///< The position was last given as a corner.
    std::vector<LayoutRule> rules;     ///< In the order they were added.
    Point touchStart = {-1.0f, -1.0f}; ///< (-1, -1): no touch tracked.
    Point auxPoint;
    float auxValue = 0.0f;
    Transform transform;
    bool layoutDirty = true;                                                 ///< The rules need resolving again.
    std::vector<SmartPointer<View>> subviews;                                ///< Held, in the order they were added.
    View* superview = nullptr;                                               ///< Not held.
    OnTappedDelegate* onTappedDelegate = nullptr;                            ///< Not owned.
    ViewDelegate* viewDelegate = nullptr;                                    ///< Not owned.
    std::shared_ptr<const char> lifeWatch = std::make_shared<const char>(0); ///< Rules that name this view watch it.
};

/// Holds the view for a call, unless it has no holders (being destroyed, or never shared), where taking and
/// dropping a reference would delete it.
SmartPointer<View> holdWhileShared(View* view);

} // namespace hal
