// The widget interfaces' own bodies, which only a missing override reaches.
#include "tavira/hal/common/Label.h"
#include "tavira/hal/ios/iosButton.h"
#include "tavira/hal/ios/iosDrawingView.h"
#include "tavira/hal/ios/iosImage.h"
#include "tavira/hal/ios/iosImageView.h"
#include "tavira/hal/ios/iosLabel.h"
#include "tavira/hal/ios/iosSecureData.h"

#include "support/FakeHalPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

TEST(WidgetInterface, EachBodyReportsTheMissingOverrideStopsAndAnswersItsFallback) {
    struct Case {
        const char* what;
        // Methods that return nothing use the comma operator to answer true, so those rows test
        // the report and the stop alone.
        std::function<bool()> call; ///< True when the fallback is the one answered.
        // Rows that give no text of their own get this one.
        const char* report = R"(Assert false && "error : function should be overridden" failed)";
    };
    // The shape and drawing view bodies leave out the "error : " part, so their rows must name
    // this text.
    constexpr const char* kShapeReport = R"(Assert false && "function should be overridden" failed)";
    // The fill row captures this by reference and passes its address on, so it has to live until
    // the rows have run.
    const uint32_t colour = 0xFF;
    // Each lambda builds a temporary object and checks the answer within the same expression. That
    // matters for the label, whose text pointer is compared while the label still exists.
    const Case cases[] = {
        {"picture", [] { return iosImage().getImage() == nullptr; }},
        {"picture's packed key", [] { return iosImage().getPackedImage().empty(); }},
        {"image view alpha", [] { return iosImageView().getAlpha() == 1.0f; }},
        {"image view touches", [] { return !iosImageView().isUserInteractionEnabled(); }},
        {"label text", [] { return std::strcmp(iosLabel().getText(), "Invalid") == 0; }},
        {"label colour", [] { return iosLabel().getTextColour() == hal::namedColour::white; }},
        {"label fitted bounds", [] { return iosLabel().setAutoResize(true).width == 0.0; }},
        {"button alpha", [] { return iosButton().getAlpha() == 1.0f; }},
        {"button hidden", [] { return !iosButton().getHidden(); }},
        {"stored flag", [] { return !iosSecureData().getBool("rememberDetails"); }},
        {"stored text", [] { return iosSecureData().getString("email").empty(); }},
        {"stored number", [] { return iosSecureData().getInt("count") == -1; }},
        {"shape fill", [&] { return iosShape().setFillColour(&colour), true; }, kShapeReport},
        {"poly-line point", [] { return iosPolyLine().addPoint(1, 2), true; }, kShapeReport},
        {"polygon points", [] { return iosPolygon().setPoints(nullptr, 0), true; }, kShapeReport},
        {"new polygon", [] { return iosDrawingView().createPolygon() == -1; }, kShapeReport},
        {"new poly-line", [] { return iosDrawingView().createPolyLine() == -1; }, kShapeReport},
        {"shape lookup", [] { return iosDrawingView().getShape(0) == nullptr; }, kShapeReport},
        {"poly-line lookup", [] { return iosDrawingView().getPolyLine(0) == nullptr; }, kShapeReport},
    };
    // Made before any row is called, because the bodies stop through the debug object, and this
    // one counts instead.
    FakeHalPlatform platform;
    int stops = 0;
    for (const Case& row : cases) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(row.call()) << row.what;
        // Fetched right after the call, which ends the capture before the next row starts another.
        const std::string log = testing::internal::GetCapturedStderr();
        // Only the text before the first newline counts, so the rest of the report may change
        // freely.
        EXPECT_EQ(log.substr(0, log.find('\n')), row.report) << row.what;
        // One stop for each row, checked as a running total: after the third row it must be 3.
        EXPECT_EQ(platform.debug->aborts, ++stops) << row.what;
    }
}

} // namespace
