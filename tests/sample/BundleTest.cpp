#include "sample/Bundle.h"

#include "platform/FileAccess.h"
#include "streaming/ImageDirectory.h"
#include "support/TempBundle.h"

#include <gtest/gtest.h>

namespace sample {
namespace {

TEST(SampleBundle, GameFindsEveryKindOfContent) {
    test::TempDir source;
    source.WriteText("shaders/WorldVs.glsl", "void main() {}");
    source.WriteText("shaders/README.md", "Not a shader");
    Bundle bundle(source.Path());
    bundle.AddSourceFolder("shaders", ".glsl", "");
    bundle.AddFile("Data\\water.dat", ToBytes("sea"));
    bundle.AddLooseFile("Audio/a.mp3", ToBytes("a"));
    bundle.AddLooseFile("AUDIO/b.mp3", ToBytes("b"));
    bundle.AddImageEntry("crane.dff", ToBytes("crane"));

    test::TempBundle output;
    bundle.Write(output.Path());
    output.Remount();

    EXPECT_EQ(CFileAccess::ReadWholeFile("WorldVs.glsl"), ToBytes("void main() {}"));
    EXPECT_EQ(CFileAccess::ReadWholeFile("README.md"), std::nullopt);
    EXPECT_EQ(CFileAccess::ReadWholeFile("DATA/WATER.DAT"), ToBytes("sea"));
    EXPECT_EQ(CFileAccess::ReadWholeFile("audio/a.mp3"), ToBytes("a"));
    EXPECT_EQ(CFileAccess::ReadWholeFile("audio/b.mp3"), ToBytes("b"));
    EXPECT_EQ(CFileAccess::ReadWholeFile("Models/zrk3.img")->size(), kImageSectorSize);
    EXPECT_EQ(CFileAccess::ReadWholeFile("Models/zrk3.dir")->size(), kImageEntrySize);
}

TEST(SampleBundle, ContentThatWouldBeLostIsRefused) {
    Bundle bundle("");
    bundle.AddFile("Data/a.dat", {});
    bundle.AddImageEntry("a.dff", {});
    EXPECT_THROW(bundle.AddFile("DATA\\A.DAT", {}), std::invalid_argument);
    EXPECT_THROW(bundle.AddImageEntry("A.DFF", {}), std::invalid_argument);
    EXPECT_THROW(bundle.AddImageEntry("twenty_characters_xx.dff", {}), std::invalid_argument);
}

} // namespace
} // namespace sample
