// Writes the committed pictures of src/core/artwork/ as pixel arrays into a source file of
// the program, so that start-up shows them without an image reader (whose first use looks
// through every image format plugin installed); the source goes to standard output:
//   tkw_embed_artwork NAME=PICTURE.png... > OUT.cpp
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    QByteArray out = "// Made by tkw_embed_artwork from src/core/artwork/; not edited by hand.\n"
                     "#include \"core/embeddedartwork.h\"\n\nnamespace {\n";
    QByteArray table = "} // namespace\n\nextern const EmbeddedPicture EmbeddedPictures[] = {\n";
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        const QByteArray name = argument.left(argument.indexOf('='));
        QImage image(QFile::decodeName(argument.mid(name.size() + 1)));
        if (image.isNull()) {
            std::fprintf(stderr, "tkw_embed_artwork: cannot read %s\n", argv[i]);
            return 1;
        }
        // A picture of a few colours keeps its palette; the others are shown premultiplied,
        // as pixmaps are kept.
        if (image.format() != QImage::Format_Indexed8)
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        const QByteArray id = "picture" + QByteArray::number(i);
        out += "const unsigned char " + id + "Bits[] = {";
        const auto *bits = image.constBits();
        for (qsizetype b = 0; b < image.sizeInBytes(); ++b)
            out += (b % 24 == 0 ? "\n    " : "") + QByteArray::number(bits[b]) + ',';
        out += "\n};\n";
        out += "const unsigned int " + id + "Colours[] = {0";
        for (QRgb colour : image.colorTable())
            out += ", 0x" + QByteArray::number(colour, 16) + 'u';
        out += "};\n";
        table += "    {\"" + name + "\", " + QByteArray::number(image.width()) + ", " +
                 QByteArray::number(image.height()) + ", " + QByteArray::number(image.format()) +
                 ", " + QByteArray::number(image.bytesPerLine()) + ", " + id + "Bits, " + id +
                 "Colours + 1, " + QByteArray::number(image.colorCount()) + "},\n";
    }
    out += table + "    {nullptr, 0, 0, 0, 0, nullptr, nullptr, 0},\n};\n";
    const bool written =
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size());
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
