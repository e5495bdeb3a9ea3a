// Build tool: draws the launcher icon from the first unicorn's colours (its character file's
// "look" lines), as one SVG and as PNGs of the sizes asked. The same shape list feeds both,
// so the scalable icon and the pixel ones never drift apart.
//   zs_icongen <character file> <out dir> <size>...
// writes <out dir>/icon.svg and <out dir>/<size>.png
#include <png.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Rgb {
    unsigned r = 0, g = 0, b = 0;
};
// Takes the channels from 0xRRGGBB and ignores higher bits: 0xff7ac8 gives 255, 122, 200.
Rgb Hex(unsigned v) { return {(v >> 16) & 255u, (v >> 8) & 255u, v & 255u}; }
std::string Css(Rgb c) {
    // Room for the hash, six digits and the terminator, which holds as long as each channel is at
    // most 255.
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

// Shapes on a 256-unit square: ellipses and polygons, painted in order.
struct Shape {
    // Selects which fields count: the centre and radii for an ellipse, points for a polygon.
    // Unicorn fills the struct by position, so the order of the fields matters.
    bool ellipse = false;
    double cx = 0, cy = 0, rx = 0, ry = 0;
    std::vector<std::pair<double, double>> points;
    Rgb fill;
};

bool Inside(const Shape& s, double x, double y) {
    if (s.ellipse) {
        // Scaling by the radii turns the ellipse into a unit circle, so neither radius may be 0.
        const double dx = (x - s.cx) / s.rx, dy = (y - s.cy) / s.ry;
        return dx * dx + dy * dy <= 1.0;
    }
    // Even-odd rule: each edge crossed to the right of the point flips the answer. For the horn
    // and the point (150, 60), the edges meet that height at about x = 136.9 and 153.75; only the
    // second lies to the right, so the point is inside.
    bool in = false;
    // Starting j at the last point includes the edge that closes the polygon.
    for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
        const auto [xi, yi] = s.points[i];
        const auto [xj, yj] = s.points[j];
        // The comparison of the two ends skips horizontal edges, so the division never sees a zero
        // height, and it counts a corner shared by two edges consistently.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

std::vector<Shape> Unicorn(const std::map<std::string, Rgb>& look) {
    // A part the character file does not mention takes the fallback colour.
    auto col = [&](const char* part, unsigned fallback) {
        auto it = look.find(part);
        return it == look.end() ? Hex(fallback) : it->second;
    };
    const Rgb body = col("body", 0xf7f3ff), mane = col("mane", 0xff7ac8), horn = col("horn", 0xffd45c),
              eye = col("eye", 0x2a2140), tail = col("tail", 0x9a7bff);
    std::vector<Shape> s;
    auto ell = [&](double cx, double cy, double rx, double ry, Rgb c) { s.push_back({true, cx, cy, rx, ry, {}, c}); };
    auto poly = [&](std::vector<std::pair<double, double>> p, Rgb c) { s.push_back({false, 0, 0, 0, 0, std::move(p), c}); };
    ell(128, 128, 124, 124, tail);                               // badge
    // Radius 112 over 124 leaves a 12-unit ring of the tail's colour around the sky.
    ell(128, 128, 112, 112, Hex(0x2b2f66));                      // night sky inside it
    poly({{96, 232}, {120, 120}, {176, 112}, {184, 232}}, body); // neck
    ell(150, 112, 52, 44, body);                                 // head
    ell(188, 136, 30, 24, body);                                 // muzzle
    poly({{128, 74}, {150, 72}, {170, 8}}, horn);                // horn
    poly({{112, 84}, {126, 60}, {134, 90}}, body);               // ear
    ell(108, 104, 22, 30, mane);                                 // mane, three tufts down the neck
    ell(98, 150, 20, 30, mane);
    ell(92, 196, 18, 30, mane);
    ell(160, 106, 9, 11, eye);                                   // eye
    ell(198, 142, 4, 4, eye);                                    // nostril
    return s;
}

bool WritePng(const std::string& path, int size, const std::vector<Shape>& shapes) {
    const int ss = 4; // 4x4 samples a pixel
    std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    // Samples sit at the centres of a 4x4 grid within the pixel. At size 64 a
                    // pixel spans 4 units, so the first pixel samples 0.5, 1.5, 2.5 and 3.5.
                    const double u = (x + (sx + 0.5) / ss) * 256.0 / size, v = (y + (sy + 0.5) / ss) * 256.0 / size;
                    const Shape* top = nullptr;
                    // The last shape that contains the sample wins, which matches the SVG, where
                    // later elements cover earlier ones.
                    for (const Shape& sh : shapes)
                        if (Inside(sh, u, v)) top = &sh;
                    if (top) {
                        r += top->fill.r;
                        g += top->fill.g;
                        b += top->fill.b;
                        a += 1;
                    }
                }
            }
            unsigned char* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            // Colour is averaged over the covered samples alone and coverage goes into alpha, so
            // edges do not darken. With 8 of 16 samples covered, the colour stays whole and alpha
            // is 128. The test of a avoids dividing by zero outside the badge.
            p[0] = a ? static_cast<unsigned char>(r / a + 0.5) : 0;
            p[1] = a ? static_cast<unsigned char>(g / a + 0.5) : 0;
            p[2] = a ? static_cast<unsigned char>(b / a + 0.5) : 0;
            p[3] = static_cast<unsigned char>(255.0 * a / (ss * ss) + 0.5);
        }
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(size);
    img.height = static_cast<png_uint_32>(size);
    img.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed.
    return png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// Writes the shapes in list order and in their own 256-unit coordinates, so no scaling is needed.
std::string Svg(const std::vector<Shape>& shapes) {
    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    for (const Shape& s : shapes) {
        if (s.ellipse) {
            o << "  <ellipse cx=\"" << s.cx << "\" cy=\"" << s.cy << "\" rx=\"" << s.rx << "\" ry=\"" << s.ry
              << "\" fill=\"" << Css(s.fill) << "\"/>\n";
        } else {
            o << "  <polygon points=\"";
            for (size_t i = 0; i < s.points.size(); ++i) o << (i ? " " : "") << s.points[i].first << "," << s.points[i].second;
            o << "\" fill=\"" << Css(s.fill) << "\"/>\n";
        }
    }
    o << "</svg>\n";
    return o.str();
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zs_icongen <character file> <out dir> <size>...\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "zs_icongen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::map<std::string, Rgb> look;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string word, part, value;
        // Lines with fewer than three words or another first word are skipped, and a later line
        // for the same part replaces the earlier one. The value is read as hexadecimal, with or
        // without 0x.
        if (w >> word >> part >> value && word == "look") look[part] = Hex(static_cast<unsigned>(std::stoul(value, nullptr, 16)));
    }
    const std::vector<Shape> shapes = Unicorn(look);
    const std::string out = argv[2];
    // The temporary stream is flushed and closed at the end of this statement.
    std::ofstream(out + "/icon.svg") << Svg(shapes);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // Text that is not a number becomes 0 in atoi and fails the lower bound. The range is
        // tested first, so WritePng gets sizes from 8 to 1024. Icons written before a failure stay
        // on disk.
        if (size < 8 || size > 1024 || !WritePng(out + "/" + std::to_string(size) + ".png", size, shapes)) {
            std::fprintf(stderr, "zs_icongen: could not write the %s px icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
