#pragma once

// One of the program's pictures as the build wrote it (data/artwork/embed_artwork.cpp):
// the pixels of a QImage of that format, and its palette where it has one.
struct EmbeddedPicture
{
    const char *name;
    int width;
    int height;
    int format; // QImage::Format
    int bytesPerLine;
    const unsigned char *bits;
    const unsigned int *colours;
    int colourCount;
};

// Ended by one whose name is nullptr.
extern const EmbeddedPicture EmbeddedPictures[];
