// Writes the program icon as the PNG files of the desktop's hicolor icon theme:
// OUTPUT_DIR/SIZExSIZE/apps/kelvora.png for each size given. Each is drawn from the
// pixel art of the 16 x 16 or 32 x 32 icon, enlarged by a whole factor without
// smoothing, as the tray enlarges its icon.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "ui/icons.h"
#include "ui/qt/icon_images.h"

namespace {

// The pixel art the size is drawn from: the largest that divides it.
const kelvora::RgbaIcon* SourceFor(int size) {
    for (const int side : {32, 16}) {
        if (size % side == 0)
            return kelvora::ProgramIcon(side);
    }
    return nullptr;
}

bool WriteIcon(const QString& root, int size) {
    const kelvora::RgbaIcon* art = SourceFor(size);
    if (art == nullptr) {
        std::fprintf(stderr, "program_icon_files: no whole factor draws %d pixels\n", size);
        return false;
    }
    const QImage image = kelvora::EnlargedImage(kelvora::RgbaIconImage(*art), size / art->width);
    const QString dir = root + QString("/%1x%1/apps").arg(size);
    const QString file = dir + "/kelvora.png";
    if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
        std::fprintf(stderr, "program_icon_files: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: program_icon_files OUTPUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        if (!WriteIcon(QString::fromLocal8Bit(argv[1]), std::atoi(argv[i])))
            return 1;
    }
    return 0;
}
