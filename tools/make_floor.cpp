// make_floor: writes the maze floor texture, 256 x 256 RGB texels with no header, first row
// first. The pattern is pale sandstone flagstones in staggered rows with thin mortar joints,
// and it wraps seamlessly at every edge because the game repeats it across each room. The game
// multiplies it by its lit floor colour, so it stays light and low in contrast.
//
// Everything comes from a fixed-seed generator of its own, so every run writes the same bytes.
// Usage: make_floor OUTPUT_FILE
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSide = 256;
constexpr int kRows = 4;                 // rows of flagstones per tile
constexpr int kRowHeight = kSide / kRows;
constexpr double kMortarHalfWidth = 1.5;  // texels either side of a joint's centre line
constexpr double kBevel = 5.0;            // texels over which a stone's edge is shaded

// xorshift32: small, fast, and the same on every machine.
struct Rng {
    std::uint32_t state;
    explicit Rng(std::uint32_t seed) : state(seed ? seed : 1u) {}
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [0, 1).
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
};

// Value noise on a lattice of `cells` x `cells` that wraps at the tile's edge.
class WrappingNoise {
public:
    WrappingNoise(int cells, Rng& rng) : cells_(cells), values_(cells * cells)
    {
        for (double& v : values_) v = rng.unit();
    }
    // Smoothly interpolated value in [0, 1) at texel (x, y).
    double at(double x, double y) const
    {
        const double scale = static_cast<double>(cells_) / kSide;
        const double fx = x * scale;
        const double fy = y * scale;
        const int x0 = static_cast<int>(std::floor(fx));
        const int y0 = static_cast<int>(std::floor(fy));
        const double tx = smooth(fx - x0);
        const double ty = smooth(fy - y0);
        const double a = lattice(x0, y0), b = lattice(x0 + 1, y0);
        const double c = lattice(x0, y0 + 1), d = lattice(x0 + 1, y0 + 1);
        const double top = a + (b - a) * tx;
        const double bottom = c + (d - c) * tx;
        return top + (bottom - top) * ty;
    }

private:
    static double smooth(double t) { return t * t * (3.0 - 2.0 * t); }
    double lattice(int x, int y) const
    {
        const int wx = ((x % cells_) + cells_) % cells_;
        const int wy = ((y % cells_) + cells_) % cells_;
        return values_[wy * cells_ + wx];
    }
    int cells_;
    std::vector<double> values_;
};

// Several octaves of wrapping noise summed to [0, 1).
class Fractal {
public:
    explicit Fractal(Rng& rng)
    {
        for (int cells : {4, 8, 16, 32, 64}) octaves_.emplace_back(cells, rng);
    }
    double at(double x, double y) const
    {
        double sum = 0.0, weight = 1.0, total = 0.0;
        for (const WrappingNoise& octave : octaves_) {
            sum += octave.at(x, y) * weight;
            total += weight;
            weight *= 0.55;
        }
        return sum / total;
    }

private:
    std::vector<WrappingNoise> octaves_;
};

struct Stone {
    int left;      // first column, may be negative or past the edge before wrapping
    int width;
    double tint[3];  // multiplier per channel around 1
    double shade;    // brightness offset of the whole stone
};

// Distance from x to the joint at `joint`, measured around the tile.
double wrappedDistance(double x, double joint)
{
    double d = std::fabs(x - joint);
    d = std::fmod(d, static_cast<double>(kSide));
    return std::min(d, kSide - d);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }

    Rng rng(0x4b61626cu);

    // Each row is cut into stones whose joints wrap around the tile; rows are staggered.
    std::array<std::vector<Stone>, kRows> rows;
    for (int r = 0; r < kRows; ++r) {
        int x = static_cast<int>(rng.range(0, kSide));
        const int start = x;
        while (x < start + kSide) {
            int width = static_cast<int>(rng.range(56, 104));
            // The last stone closes the row exactly; avoid a sliver by merging it.
            if (start + kSide - (x + width) < 40) width = start + kSide - x;
            Stone s;
            s.left = x;
            s.width = width;
            const double warm = rng.range(-0.03, 0.03);
            s.tint[0] = 1.0 + warm;
            s.tint[1] = 1.0 + warm * 0.4;
            s.tint[2] = 1.0 - warm;
            s.shade = rng.range(-9.0, 9.0);
            rows[r].push_back(s);
            x += width;
        }
    }

    Fractal grain(rng);    // broad mottling across the stone
    Fractal speckle(rng);  // a second, independent field for fine speckles and mortar grit

    const double base[3] = {222.0, 214.0, 198.0};    // pale sandstone
    const double mortar[3] = {176.0, 172.0, 166.0};  // light grey joints

    std::vector<unsigned char> image(kSide * kSide * 3);
    for (int y = 0; y < kSide; ++y) {
        const int r = y / kRowHeight;
        const double yc = y + 0.5;
        // Distance to the row's top and bottom joints (the tile's edges wrap to the next row).
        const double top = yc - r * kRowHeight;
        const double bottom = (r + 1) * kRowHeight - yc;
        for (int x = 0; x < kSide; ++x) {
            const double xc = x + 0.5;
            // The stone under this texel and the distance to its side joints.
            const Stone* stone = &rows[r].front();
            for (const Stone& s : rows[r]) {
                const int offset = ((x - s.left) % kSide + kSide) % kSide;
                if (offset < s.width) {
                    stone = &s;
                    break;
                }
            }
            const double leftD = wrappedDistance(xc, stone->left);
            const double rightD = wrappedDistance(xc, stone->left + stone->width);

            const double g = grain.at(xc, yc);
            const double fine = speckle.at(xc * 3.0, yc * 3.0);  // wraps: 3 is whole
            const double edge = std::min({top, bottom, leftD, rightD});

            double rgb[3];
            if (edge < kMortarHalfWidth) {
                const double grit = (fine - 0.5) * 16.0;
                for (int c = 0; c < 3; ++c) rgb[c] = mortar[c] + grit;
            } else {
                // Light from the upper left: top and left rims brighter, the others darker.
                double bevel = 0.0;
                if (edge < kMortarHalfWidth + kBevel) {
                    const double t = 1.0 - (edge - kMortarHalfWidth) / kBevel;
                    const bool lit = (edge == top || edge == leftD);
                    bevel = (lit ? 7.0 : -9.0) * t * t;
                }
                const double mottle = (g - 0.5) * 26.0 + (fine - 0.5) * 14.0;
                for (int c = 0; c < 3; ++c)
                    rgb[c] = base[c] * stone->tint[c] + stone->shade + mottle + bevel;
            }
            unsigned char* out = &image[(y * kSide + x) * 3];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(std::clamp(std::lround(rgb[c]), 0L, 255L));
        }
    }

    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
