// Window outlines, tested pixel by pixel so the same shape serves the window system and the tests.
#include "platform/region.h"

#include <algorithm>

namespace plat {

// Each constructor yields a region of one piece, and only the fields its kind reads matter. Here
// the ellipse sizes stay 0 and no points are kept, so x1..x2 and y1..y2 are tested half-open.
Region Region::Rectangle(int x1, int y1, int x2, int y2) {
    Region r;
    r.pieces_.push_back({Genre::Rect, x1, y1, x2, y2, 0, 0, {}});
    return r;
}

// The ellipse sizes are stored whole; dansArrondi halves them into radii.
Region Region::RectangleArrondi(int x1, int y1, int x2, int y2, int largeurEllipse, int hauteurEllipse) {
    Region r;
    r.pieces_.push_back({Genre::Arrondi, x1, y1, x2, y2, largeurEllipse, hauteurEllipse, {}});
    return r;
}

// The box coordinates stay 0 and are never read for a polygon; with fewer than three points the
// piece contains no pixel.
Region Region::Polygone(std::vector<Point> points) {
    Region r;
    r.pieces_.push_back({Genre::Polygone, 0, 0, 0, 0, 0, 0, std::move(points)});
    return r;
}

// Pieces are only appended, never merged: a pixel lies in the union when any piece holds it, so
// overlapping or repeated pieces do no harm.
Region Region::Union(const Region& autre) const {
    Region r = *this;
    r.pieces_.insert(r.pieces_.end(), autre.pieces_.begin(), autre.pieces_.end());
    return r;
}

namespace {

// The half-open box is tested first. An ellipse of width or height 0 or less leaves a plain
// rectangle. Example: box 0..10 with ew = eh = 4 gives radii 2. Pixel (0, 0) has its centre at
// (0.5, 0.5) against the corner centre (2, 2): dx = dy = -0.75, and 1.125 > 1, so it is outside.
// Pixel (1, 1) gives -0.25 each and 0.125, so it is inside.
bool dansArrondi(int x, int y, int x1, int y1, int x2, int y2, int ew, int eh) {
    if (x < x1 || y < y1 || x >= x2 || y >= y2) return false;
    const double rx = ew / 2.0, ry = eh / 2.0;
    if (rx <= 0 || ry <= 0) return true;
    // Pixel centres against the corner ellipse of whichever corner the pixel lies in.
    const double px = x + 0.5, py = y + 0.5;
    double cx, cy;
    // A centre in the middle band of x, or of y, is never in a corner and is inside at once.
    if (px < x1 + rx) cx = x1 + rx;
    else if (px > x2 - rx) cx = x2 - rx;
    else return true;
    if (py < y1 + ry) cy = y1 + ry;
    else if (py > y2 - ry) cy = y2 - ry;
    else return true;
    const double dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// A zero cross product means collinear. The products are taken in long long so large coordinate
// differences cannot overflow int. The box test then keeps the segment itself: from (0, 0) to (4,
// 2), (2, 1) lies on it, (6, 3) does not.
bool surSegment(const Point& a, const Point& b, int x, int y) {
    const long long croix = (long long)(b.x - a.x) * (y - a.y) - (long long)(b.y - a.y) * (x - a.x);
    if (croix != 0) return false;
    return x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && y >= std::min(a.y, b.y) &&
           y <= std::max(a.y, b.y);
}

// Edges are tested first because the even-odd count alone would drop some boundary pixels, and
// region.h makes the boundary part of the region.
bool dansPolygone(const std::vector<Point>& pts, int x, int y) {
    const size_t n = pts.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (surSegment(pts[i], pts[(i + 1) % n], x, y)) return true;
    // Even-odd rule at the pixel's centre line.
    bool dedans = false;
    const double py = y, px = x;
    // j trails i, so the last edge closes the outline from the last point back to the first. The
    // half-open test counts a shared vertex once and skips horizontal edges, whose b.y - a.y would
    // be 0. A crossing counts only when it lies strictly right of the pixel.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& a = pts[i];
        const Point& b = pts[j];
        if ((a.y > py) != (b.y > py)) {
            const double xc = a.x + (py - a.y) * double(b.x - a.x) / double(b.y - a.y);
            if (px < xc) dedans = !dedans;
        }
    }
    return dedans;
}

}  // namespace

// The first piece that holds the pixel ends the search; the order of the pieces never changes the
// answer.
bool Region::contient(int x, int y) const {
    for (const Piece& p : pieces_) {
        switch (p.genre) {
            case Genre::Rect:
                if (x >= p.x1 && y >= p.y1 && x < p.x2 && y < p.y2) return true;
                break;
            case Genre::Arrondi:
                if (dansArrondi(x, y, p.x1, p.y1, p.x2, p.y2, p.ew, p.eh)) return true;
                break;
            case Genre::Polygone:
                if (dansPolygone(p.points, x, y)) return true;
                break;
        }
    }
    return false;
}

namespace {

// Row y of a polygon, with exactly the pixels dansPolygone accepts: those on an edge, then the even-odd rule
// on the same crossings, counted once for the row instead of once per pixel.
void lignePolygone(const std::vector<Point>& pts, int y, int w, unsigned char* ligne, std::vector<double>& croisements) {
    // The crossings use the same formula as dansPolygone, sorted once for the row. passes counts
    // the crossings at or left of x, so those still ahead are the ones with x < xc. Square (0,0)
    // (4,0) (4,4) (0,4), row 2: the crossings are 0 and 4. For x = 0..3 one crossing is ahead, an
    // odd count, so 255. At x = 4 none is ahead; the edge pass below adds it.
    const size_t n = pts.size();
    if (n < 3) return;
    croisements.clear();
    const double py = y;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& a = pts[i];
        const Point& b = pts[j];
        if ((a.y > py) != (b.y > py)) croisements.push_back(a.x + (py - a.y) * double(b.x - a.x) / double(b.y - a.y));
    }
    std::sort(croisements.begin(), croisements.end());
    size_t passes = 0;
    for (int x = 0; x < w; ++x) {
        while (passes < croisements.size() && croisements[passes] <= x) ++passes;
        if ((croisements.size() - passes) % 2 == 1) ligne[x] = 255;
    }
    // A horizontal edge fills its whole span. A sloped edge fills only the pixel where the row
    // meets it exactly: for edge (0,0) to (3,6) at row 2, num = 6, 6 % 6 = 0, so x = 1. The span
    // is clipped to 0..w-1.
    for (size_t i = 0; i < n; ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % n];
        if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
        int debut = std::min(a.x, b.x), fin = std::max(a.x, b.x);
        if (a.y != b.y) {
            // The one point of the row on the edge, if it falls on a whole pixel.
            const long long num = (long long)(b.x - a.x) * (y - a.y);
            if (num % (b.y - a.y) != 0) continue;
            debut = fin = a.x + int(num / (b.y - a.y));
        }
        for (int x = std::max(debut, 0); x <= std::min(fin, w - 1); ++x) ligne[x] = 255;
    }
}

}  // namespace

// The size is computed in size_t so that w * h cannot overflow int. Pieces only ever set bytes to
// 255, never clear them, which makes the mask their union. croisements is reused from row to row.
// Each piece is clipped to columns 0..w-1, and rounded pieces ask dansArrondi, the same test as
// contient.
std::vector<unsigned char> Region::masque(int w, int h) const {
    std::vector<unsigned char> m(size_t(w) * size_t(h), 0);
    std::vector<double> croisements;
    for (int y = 0; y < h; ++y) {
        unsigned char* ligne = m.data() + size_t(y) * w;
        for (const Piece& p : pieces_) {
            switch (p.genre) {
                case Genre::Rect:
                    if (y >= p.y1 && y < p.y2)
                        for (int x = std::max(p.x1, 0); x < std::min(p.x2, w); ++x) ligne[x] = 255;
                    break;
                case Genre::Arrondi:
                    for (int x = std::max(p.x1, 0); x < std::min(p.x2, w); ++x)
                        if (dansArrondi(x, y, p.x1, p.y1, p.x2, p.y2, p.ew, p.eh)) ligne[x] = 255;
                    break;
                case Genre::Polygone:
                    lignePolygone(p.points, y, w, ligne, croisements);
                    break;
            }
        }
    }
    return m;
}

}  // namespace plat
