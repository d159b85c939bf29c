// Window outlines: rectangles, rounded rectangles, polygons and their union, tested point by point.
#pragma once

#include <vector>

namespace plat {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contient(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Point {
    int x = 0, y = 0;
};

class Region {
public:
    // Right and bottom edges excluded, as the window system counts them.
    static Region Rectangle(int x1, int y1, int x2, int y2);
    // Corner ellipses of the given width and height.
    static Region RectangleArrondi(int x1, int y1, int x2, int y2, int largeurEllipse, int hauteurEllipse);
    // Alternate (even-odd) fill; the boundary belongs to the region.
    static Region Polygone(std::vector<Point> points);
    Region Union(const Region& autre) const;

    bool contient(int x, int y) const;
    // One byte per pixel, 255 inside, over (0, 0) .. (w - 1, h - 1).
    std::vector<unsigned char> masque(int w, int h) const;

private:
    enum class Genre { Rect, Arrondi, Polygone };
    struct Piece {
        Genre genre;
        int x1, y1, x2, y2, ew, eh;
        std::vector<Point> points;
    };
    std::vector<Piece> pieces_;
};

}  // namespace plat
