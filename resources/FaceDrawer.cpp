// Draws the two face pictures of the buttons and the program's icons, and writes them
// into the folder named on the command line:
//   face_drawer resources
// The build does not run it; the files it wrote are kept beside it.

#include "drawer/DimFace.h"
#include "drawer/GrinningFace.h"
#include "drawer/ImageFiles.h"
#include "drawer/Raster.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr int glyphWidth = 82;
constexpr int glyphHeight = 88;
constexpr int samples = 4;

// The button shows columns 4..76 and rows 3..83 of a glyph; the face is centred there and
// its height, chin to crown, fills those 81 rows.
constexpr double faceHeight = 2.3;
constexpr View glyphView{40.5, 43.5, faceHeight / 81.0};

constexpr Pixel transparent{0, 0, 2};
constexpr Pixel edgeStrip{4, 4, 4};

bool inMargin(const Raster &glyph, int x, int y)
{
    return x < 2 || y < 2 || x >= glyph.width() - 2 || y >= glyph.height() - 2;
}

// The button takes the bottom-left pixel's colour as transparent: that colour is kept
// out of everything but the two outermost rows and columns, which the button crops away.
void markGlyphEdges(Raster &glyph)
{
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            if (x < 2 || y < 2)
                glyph.setPixel(x, y, edgeStrip);
            else if (glyph.pixel(x, y) == transparent && !inMargin(glyph, x, y))
                glyph.setPixel(x, y, {transparent.r, transparent.g, std::uint8_t(transparent.b + 1)});
        }
    }
    glyph.setPixel(0, glyph.height() - 1, transparent);
}

Raster renderGlyph(const Raster::Scene &scene)
{
    return Raster::render(glyphWidth, glyphHeight, glyphView, samples, scene);
}

// An icon comes closer: brow to chin fills the square, the crown and the chin's tip are cut.
Raster drawIcon(int size)
{
    constexpr double iconHeight = 2.0;
    constexpr double iconCentreY = 0.06;
    const View view{size / 2.0, size * (0.5 - iconCentreY / iconHeight), iconHeight / size};
    const GrinningFace face(view.unitsPerPixel);
    return Raster::render(size, size, view, samples, [&face](Point p) { return face.colourAt(p); });
}

void drawAll(const std::string &folder)
{
    const GrinningFace exitFace(glyphView.unitsPerPixel);
    Raster exit = renderGlyph([&exitFace](Point p) { return exitFace.colourAt(p); });
    markGlyphEdges(exit);
    ImageFiles::save(exit, folder + "/ExitFace.bmp");

    const DimFace answerFace(glyphView.unitsPerPixel);
    Raster answer = renderGlyph([&answerFace](Point p) { return answerFace.colourAt(p); });
    DimFace::addGrain(answer);
    markGlyphEdges(answer);
    ImageFiles::save(answer, folder + "/AnswerFace.bmp");

    const Raster icon = drawIcon(32);
    ImageFiles::save(icon, folder + "/MainIcon.ico");
    ImageFiles::save(icon, folder + "/MainIcon.png");
    // The window's icon at run time: Qt reads BMP itself, without libpng and zlib.
    ImageFiles::save(icon, folder + "/MainIcon.bmp");
    std::filesystem::create_directories(folder + "/icons");
    for (int size : {16, 22, 24, 48, 64, 128, 256})
        ImageFiles::save(drawIcon(size), folder + "/icons/zhutkomer-" + std::to_string(size) + ".png");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        drawAll(argv[1]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
