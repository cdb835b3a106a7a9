// The platform's lists: a spinner, and a table of 44-point rows with section headers on a scroll view.
#pragma once

#include "desktop/views/NativeLabel.h"
#include "tavira/hal/ios/iosScrollView.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <chrono>
#include <memory>
#include <string>

/// A drawn arc that turns while it animates: while it is shown, each paint asks for the next one.
class iosRawSpinner : public Desktop::NativeView {
public:
    void StartAnimating();
    void StopAnimating();
    bool IsAnimating() const { return animating; }

protected:
    void Draw(Desktop::Graphics& g) const override;

private:
    using Clock = std::chrono::steady_clock;

    /// Radians where the arc starts.
    double Angle() const;

    bool animating = false;
    double stoppedAngle = 0.0;        ///< Radians; where a stopped arc stays.
    Clock::time_point startedAt = {}; ///< Of the current turning.
};

/// Reports that it should have been overridden.
class iosSpinner {
public:
    virtual ~iosSpinner() = default;
    virtual void setAlpha(float alpha);
};

/// Turns from its creation to its removal.
class iosSpinnerImpl : public iosViewImpl, public iosSpinner {
public:
    iosSpinnerImpl();
    iosRawSpinner* raw() const { return static_cast<iosRawSpinner*>(view.get()); }
    void setAlpha(float alpha) override { iosViewImpl::setAlpha(alpha); }
};

class iosRawTableView;

/// Where a table's rows come from.
class iosTableDataSource {
public:
    virtual ~iosTableDataSource() = default;
    virtual int numberOfSections(iosRawTableView&) { return 1; }
    virtual int numberOfRows(iosRawTableView& table, int section) = 0;
    /// The cell's native view, as tall as a row.
    virtual std::shared_ptr<Desktop::NativeView> cellForRow(iosRawTableView& table, int section, int row) = 0;
    /// Empty: the section has no header.
    virtual std::string headerText(iosRawTableView&, int) { return {}; }
    /// The header row of a section that has header text; null gives a plain label of that text.
    virtual std::shared_ptr<Desktop::NativeView> headerView(iosRawTableView&, int, const std::string&) {
        return nullptr;
    }
};

class iosTableDelegate {
public:
    virtual ~iosTableDelegate() = default;
    /// False refuses the selection.
    virtual bool willSelectRow(iosRawTableView&, int, int) { return true; }
    virtual void didSelectRow(iosRawTableView& table, int section, int row) = 0;
};

/// Rows of 44 points under their section headers; a tap that does not drag selects the row under it.
class iosRawTableView : public iosRawScrollView {
public:
    static constexpr double kRowHeight = 44.0; ///< Points.

    iosTableDataSource* dataSource = nullptr; ///< Not owned.
    iosTableDelegate* delegate = nullptr;     ///< Not owned.
    bool separatorLines = true;

    /// Asks the data source again for every row.
    void ReloadData();
    /// The content offset that puts the row at the top.
    void ScrollToRow(int section, int row);

    void TouchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;

private:
    struct Placed {
        int section = 0;
        int row = -1; ///< -1: a header.
        double top = 0.0;
    };
    std::vector<Placed> placed;
    Desktop::ViewPoint downAt; ///< In the window.
};

/// Reports that it should have been overridden.
class iosTableView {
public:
    virtual ~iosTableView() = default;
    virtual void setCellCount(int count);
};

class iosTableViewImpl : public iosViewImpl, public iosTableView {
public:
    iosTableViewImpl();
    iosRawTableView* raw() const { return static_cast<iosRawTableView*>(view.get()); }
    /// Nothing fills a table's cells by count.
    void setCellCount(int) override {}
};
