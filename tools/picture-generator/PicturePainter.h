#pragma once
// Draws one row of the picture table with Cairo.
#include <string>
#include <vector>

#include "PictureTable.h"

typedef struct _cairo_surface cairo_surface_t;

namespace skin {

class PicturePainter {
public:
    // The shapes a row may name.
    static const std::vector<std::string>& shapes();
    static bool knows(const std::string& shape);
    // What keeps a row from being drawn as meant (a card chain that cannot be read), or empty.
    static std::string fault(const PictureRow& row);
    // Whether the shape shows the row's label as characters a person reads (a card chain's
    // label is the program it draws).
    static bool showsLabel(const std::string& shape);

    // A new ARGB picture of the row's size; an unknown shape is drawn as a plain box.
    static cairo_surface_t* paint(const PictureRow& row);
    // Paints and writes the PNG, making its folders; false with a message on failure.
    static bool write(const PictureRow& row, const std::string& file, std::string* error);
};

}  // namespace skin
