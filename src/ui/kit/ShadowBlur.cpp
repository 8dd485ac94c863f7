#include "ui/kit/ShadowBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {

namespace {

int boxRadius(qreal sigma) {
    return qMax(1, int(std::lround(std::sqrt(3.0 * sigma * sigma + 1.0) - 0.5)));
}

// For each of count lines, the line of the folded mask that holds it; kept lists the lines folded
// in. alike(i) tells whether line i is line i - 1 again. A run of like lines longer than span keeps
// span of them: what the passes reach into it from either end, and one line of its middle for all
// the rest.
template <typename Alike>
std::vector<int> foldRuns(int count, int reach, Alike alike, std::vector<int>& kept) {
    const int span = 2 * reach + 1;
    std::vector<int> map(static_cast<size_t>(count));
    int start = 0;
    while (start < count) {
        int end = start + 1;
        while (end < count && alike(end))
            ++end;
        const int base = int(kept.size());
        const int length = end - start;
        if (length <= span) {
            for (int i = start; i < end; ++i) {
                map[size_t(i)] = int(kept.size());
                kept.push_back(i);
            }
        } else {
            for (int i = start; i < start + span; ++i)
                kept.push_back(i);
            for (int i = start; i < end; ++i) {
                const int fromStart = i - start, toEnd = end - i;
                map[size_t(i)] = base + (fromStart < reach ? fromStart
                                         : toEnd <= reach  ? span - toEnd
                                                           : reach);
            }
        }
        start = end;
    }
    return map;
}

} // namespace

void ShadowBlur::blur(std::vector<quint8>& mask, int w, int h, qreal sigma) {
    if (sigma <= 0 || w <= 0 || h <= 0)
        return;
    const int radius = boxRadius(sigma);
    // Each window's mean looked up rather than divided: a division per pixel and pass was most of
    // the first paint of a screen of buttons.
    const int window = 2 * radius + 1;
    std::vector<quint8> mean(size_t(255 * window + 1));
    for (size_t sum = 0; sum < mean.size(); ++sum)
        mean[sum] = quint8(int(sum) / window);
    std::vector<quint8> tmp(mask.size());
    auto across = [&](const std::vector<quint8>& src, std::vector<quint8>& dst) {
        for (int y = 0; y < h; ++y) {
            const quint8* in = src.data() + size_t(y) * w;
            quint8* out = dst.data() + size_t(y) * w;
            int sum = 0;
            for (int i = 0; i <= radius && i < w; ++i)
                sum += in[i];
            for (int i = 0; i < w; ++i) {
                out[i] = mean[size_t(sum)];
                const int leaving = i - radius;
                const int entering = i + radius + 1;
                sum += (entering < w ? in[entering] : 0) - (leaving >= 0 ? in[leaving] : 0);
            }
        }
    };
    // Down the columns a row at a time with a running sum per column: walking one column at a time
    // strode across the whole mask for every pixel.
    std::vector<int> sums(static_cast<size_t>(w));
    auto down = [&](const std::vector<quint8>& src, std::vector<quint8>& dst) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int i = 0; i <= radius && i < h; ++i)
            for (int x = 0; x < w; ++x)
                sums[size_t(x)] += src[size_t(i) * w + x];
        for (int y = 0; y < h; ++y) {
            quint8* out = dst.data() + size_t(y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = mean[size_t(sums[size_t(x)])];
            const int leaving = y - radius;
            const int entering = y + radius + 1;
            if (entering < h) {
                const quint8* in = src.data() + size_t(entering) * w;
                for (int x = 0; x < w; ++x)
                    sums[size_t(x)] += in[x];
            }
            if (leaving >= 0) {
                const quint8* in = src.data() + size_t(leaving) * w;
                for (int x = 0; x < w; ++x)
                    sums[size_t(x)] -= in[x];
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        across(mask, tmp);
        down(tmp, mask);
    }
}

void ShadowBlur::blurFolded(std::vector<quint8>& mask, int w, int h, qreal sigma) {
    if (sigma <= 0 || w <= 0 || h <= 0)
        return;
    // Each pass moves a run's changed ends one radius into it, three passes each way.
    const int reach = 3 * boxRadius(sigma);
    const quint8* m = mask.data();
    std::vector<int> rows, columns;
    const std::vector<int> rowOf = foldRuns(
        h, reach,
        [&](int y) { return std::memcmp(m + size_t(y) * w, m + size_t(y - 1) * w, size_t(w)) == 0; }, rows);
    std::vector<char> columnAlike(size_t(w), 1);
    for (int y : rows) {
        const quint8* line = m + size_t(y) * w;
        for (int x = 1; x < w; ++x)
            columnAlike[size_t(x)] &= char(line[x] == line[x - 1]);
    }
    const std::vector<int> columnOf = foldRuns(
        w, reach, [&](int x) { return columnAlike[size_t(x)] != 0; }, columns);
    const int fw = int(columns.size()), fh = int(rows.size());
    if (fw == w && fh == h) {
        blur(mask, w, h, sigma);
        return;
    }
    std::vector<quint8> folded(size_t(fw) * fh);
    for (int fy = 0; fy < fh; ++fy) {
        const quint8* in = m + size_t(rows[size_t(fy)]) * w;
        quint8* out = folded.data() + size_t(fy) * fw;
        for (int fx = 0; fx < fw; ++fx)
            out[fx] = in[columns[size_t(fx)]];
    }
    blur(folded, fw, fh, sigma);
    for (int y = 0; y < h; ++y) {
        const quint8* in = folded.data() + size_t(rowOf[size_t(y)]) * fw;
        quint8* out = mask.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = in[columnOf[size_t(x)]];
    }
}

} // namespace qv
