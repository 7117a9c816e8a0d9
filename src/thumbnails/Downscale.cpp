#include "Downscale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ardok {

namespace {

constexpr double kLobes = 3.0;
constexpr double kPi = 3.14159265358979323846;

double Lanczos(double x) {
    x = std::fabs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= kLobes)
        return 0.0;
    const double px = kPi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// For each output position, the first source index and the normalised weights
// of the source pixels it draws on.
struct Taps {
    std::vector<int> First;
    std::vector<int> Count;
    std::vector<float> Weights; // Count[i] weights for output i, stored at i * Stride
    int Stride = 0;
};

Taps MakeTaps(int sourceSize, int outputSize) {
    const double scale = static_cast<double>(sourceSize) / outputSize;
    const double widen = std::max(scale, 1.0);
    const double support = kLobes * widen;
    Taps taps;
    taps.Stride = static_cast<int>(std::ceil(support)) * 2 + 1;
    taps.First.resize(static_cast<std::size_t>(outputSize));
    taps.Count.resize(static_cast<std::size_t>(outputSize));
    taps.Weights.assign(static_cast<std::size_t>(outputSize) * taps.Stride, 0.0f);
    std::vector<double> raw(static_cast<std::size_t>(taps.Stride));
    for (int i = 0; i < outputSize; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        int last = static_cast<int>(std::ceil(centre + support)) - 1;
        last = std::min(last, first + taps.Stride - 1);
        double sum = 0.0;
        for (int j = first; j <= last; ++j) {
            raw[static_cast<std::size_t>(j - first)] = Lanczos((j - centre) / widen);
            sum += raw[static_cast<std::size_t>(j - first)];
        }
        // Taps beyond the edges fold onto the border pixel.
        const int clampedFirst = std::max(first, 0);
        const int clampedLast = std::min(last, sourceSize - 1);
        taps.First[static_cast<std::size_t>(i)] = clampedFirst;
        taps.Count[static_cast<std::size_t>(i)] = clampedLast - clampedFirst + 1;
        float* w = &taps.Weights[static_cast<std::size_t>(i) * taps.Stride];
        for (int j = first; j <= last; ++j) {
            const int k = std::min(std::max(j, clampedFirst), clampedLast) - clampedFirst;
            w[k] += static_cast<float>(raw[static_cast<std::size_t>(j - first)] / sum);
        }
    }
    return taps;
}

std::uint8_t ToByte(float value) {
    if (value <= 0.0f)
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<std::uint8_t>(value + 0.5f);
}

} // namespace

RgbImage Downscale(const RgbImage& source, int width, int height) {
    RgbImage result;
    if (source.Width <= 0 || source.Height <= 0 || width <= 0 || height <= 0)
        return result;
    if (width == source.Width && height == source.Height)
        return source;

    // Each output row down first, into floats, then across: the first pass runs
    // along whole rows, which the compiler turns into vector code, and leaves the
    // second, whose taps step over pixels, only the output's pixels. One row of
    // floats is all the memory it needs beside the result.
    const Taps down = MakeTaps(source.Height, height);
    const Taps across = MakeTaps(source.Width, width);
    const std::size_t rowFloats = static_cast<std::size_t>(source.Width) * 3;
    std::vector<float> middle(rowFloats);
    result.Resize(width, height);
    for (int y = 0; y < height; ++y) {
        std::fill(middle.begin(), middle.end(), 0.0f);
        float* row = middle.data();
        const float* w = &down.Weights[static_cast<std::size_t>(y) * down.Stride];
        for (int k = 0; k < down.Count[y]; ++k) {
            const std::uint8_t* in = source.Row(down.First[y] + k);
            const float weight = w[k];
            for (std::size_t i = 0; i < rowFloats; ++i)
                row[i] += weight * static_cast<float>(in[i]);
        }

        std::uint8_t* out = result.Row(y);
        for (int x = 0; x < width; ++x) {
            const float* wx = &across.Weights[static_cast<std::size_t>(x) * across.Stride];
            const float* p = row + static_cast<std::size_t>(across.First[x]) * 3;
            float r = 0, g = 0, b = 0;
            for (int k = 0; k < across.Count[x]; ++k, p += 3) {
                r += wx[k] * p[0];
                g += wx[k] * p[1];
                b += wx[k] * p[2];
            }
            out[x * 3] = ToByte(r);
            out[x * 3 + 1] = ToByte(g);
            out[x * 3 + 2] = ToByte(b);
        }
    }
    return result;
}

} // namespace ardok
