// Writing and reading FLC animations, limited to what the game's reader
// takes: the 128-byte header, 0xF1FA frames, COLOR_256 palettes, BYTE_RUN for
// the first frame, DELTA_FLC for every later one, and the ring frame (the
// change from the last frame back to the first) after the last frame.
// Any other chunk would end the game, so the writer never makes one and the
// reader refuses it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetio.h"

namespace flcfile {

using assetio::Bytes;
using assetio::Palette;

// The file and frame magic numbers, each at offset 4 of its header, and the chunk types; FLI_COPY
// is only read here, never written.
constexpr int FLC_TYPE = 0xAF12;
constexpr int FRAME_TYPE = 0xF1FA;
constexpr int CHUNK_COLOR_256 = 4;
constexpr int CHUNK_DELTA_FLC = 7;
constexpr int CHUNK_BYTE_RUN = 15;
constexpr int CHUNK_FLI_COPY = 16;

namespace detail {

// One chunk: size with its 6-byte header, padded to an even size.
inline void AppendChunk(Bytes& frame, int type, const Bytes& data) {
    // The size counts the 6-byte header and the pad: 9 data bytes give a size of 16 and one zero
    // byte after the data.
    size_t size = 6 + data.size();
    if (size & 1) ++size;
    assetio::Put32(frame, int64_t(size));
    assetio::Put16(frame, type);
    frame.insert(frame.end(), data.begin(), data.end());
    if ((6 + data.size()) & 1) frame.push_back(0);
}

// Packets of the colours that differ from the previous palette (all when
// there is none); empty when nothing changed.
inline Bytes EncodeColor256(const Palette& pal, const Palette* previous) {
    Bytes out;
    // The packet count word starts as 0 and is patched at the end; last is the index the reader
    // has reached after the previous packet.
    assetio::Put16(out, 0);
    int packets = 0, last = 0, i = 0;
    // Without a previous palette no colour is the same, so one packet of all 256 colours is
    // written, with a count byte of 0.
    auto same = [&](int k) {
        return previous && (*previous)[3 * k] == pal[3 * k] && (*previous)[3 * k + 1] == pal[3 * k + 1] &&
               (*previous)[3 * k + 2] == pal[3 * k + 2];
    };
    while (i < 256) {
        if (same(i)) {
            ++i;
            continue;
        }
        int start = i;
        while (i < 256 && !same(i)) ++i;
        // A skip byte holds at most 255: bridge longer gaps with unchanged colours.
        while (start - last > 255) {
            out.push_back(255);
            out.push_back(1);
            int k = last + 255;
            out.insert(out.end(), pal.begin() + 3 * k, pal.begin() + 3 * k + 3);
            last = k + 1;
            ++packets;
        }
        // A packet is skip, count and count RGB triples: if only colours 10 to 12 changed, it is
        // 10, 3 and nine bytes, and last becomes 13.
        out.push_back(uint8_t(start - last));
        out.push_back(uint8_t(i - start)); // 256 is written as 0
        out.insert(out.end(), pal.begin() + 3 * start, pal.begin() + 3 * i);
        last = i;
        ++packets;
    }
    if (!packets) return {};
    assetio::Set16(out, 0, packets);
    return out;
}

// Each row is a packet count byte, then packets: a positive count repeats the next byte, a
// negative one copies that many bytes. A row 5 5 5 5 7 8 of width 6 gives 2, then 4 5, then 254 7
// 8.
inline Bytes EncodeByteRun(const uint8_t* px, int w, int h) {
    Bytes out;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + size_t(y) * w;
        size_t countAt = out.size();
        out.push_back(0);
        int packets = 0, x = 0;
        while (x < w) {
            int run = 1;
            while (x + run < w && run < 127 && row[x + run] == row[x]) ++run;
            // Runs of three or more, or any run reaching the row's end, become repeats; shorter
            // runs go into a literal.
            if (run >= 3 || x + run == w) {
                out.push_back(uint8_t(run));
                out.push_back(row[x]);
                x += run;
            } else {
                int start = x, n = 0;
                // A literal stops before the next run of three so that run can be a repeat, and at
                // 127 bytes, the most a signed count holds.
                while (x < w && n < 127) {
                    int r = 1;
                    while (x + r < w && r < 3 && row[x + r] == row[x]) ++r;
                    if (r >= 3) break;
                    ++x;
                    ++n;
                }
                out.push_back(uint8_t(int8_t(-n)));
                out.insert(out.end(), row + start, row + start + n);
            }
            ++packets;
        }
        // Over 255 packets the count byte is 0; ReadFlc skips this byte and fills each row by its
        // width.
        out[countAt] = uint8_t(packets > 255 ? 0 : packets);
    }
    return out;
}

// Word-oriented line changes from prev to cur; empty when nothing changed.
inline Bytes EncodeDeltaFlc(const uint8_t* prev, const uint8_t* cur, int w, int h) {
    // The chunk is a line count word, then for each changed line any skip words, the last-pixel
    // word for an odd width, the packet count word and the packets; unchanged lines are only
    // counted in skip.
    Bytes out;
    assetio::Put16(out, 0);
    int lines = 0, skip = 0;
    const int words = w / 2;
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = prev + size_t(y) * w;
        const uint8_t* c = cur + size_t(y) * w;
        // With an odd width the last pixel is in no word, so it travels as a 0x8000 word with the
        // pixel in the low byte.
        bool lastDiffers = (w & 1) && p[w - 1] != c[w - 1];
        bool any = lastDiffers;
        for (int x = 0; x < 2 * words && !any; ++x) any = p[x] != c[x];
        if (!any) {
            ++skip;
            continue;
        }
        while (skip > 0) {
            // A skip must keep both top bits set: -16384 is 0xC000, but -16385 would be 0xBFFF and
            // read as a last-pixel word. Unchanged lines after the last changed one are never
            // written; the reader stops at the line count.
            int s = skip > 16384 ? 16384 : skip;
            assetio::Put16(out, -s);
            skip -= s;
        }
        if (lastDiffers) assetio::Put16(out, 0x8000 | c[w - 1]);
        size_t countAt = out.size();
        assetio::Put16(out, 0);
        int packets = 0;
        auto wordDiffers = [&](int k) { return p[2 * k] != c[2 * k] || p[2 * k + 1] != c[2 * k + 1]; };
        auto wordAt = [&](int k) { return uint16_t(c[2 * k] | (c[2 * k + 1] << 8)); };
        int k = 0, pos = 0; // pos: the reader's column, in words
        while (k < words) {
            if (!wordDiffers(k)) {
                ++k;
                continue;
            }
            // The column skip byte counts pixels, at most 255: step over a long
            // gap by rewriting one unchanged word.
            while ((k - pos) * 2 > 255) {
                // Rewriting the word 127 on costs one packet with a 254-pixel skip: a 200-word gap
                // from column 0 gets a packet at word 127, leaving 72 words, 144 pixels, for the
                // real skip.
                int at = pos + 127;
                out.push_back(254);
                out.push_back(1);
                assetio::Put16(out, wordAt(at));
                pos = at + 1;
                ++packets;
            }
            // The changed stretch, bridging gaps of one or two unchanged words.
            int end = k + 1;
            // Gaps of one or two unchanged words join the stretch and are rewritten as they stand;
            // a gap of three ends it. Changed words 0 and 3 around unchanged 1 and 2 make one
            // stretch of four.
            while (end < words) {
                if (wordDiffers(end)) {
                    ++end;
                    continue;
                }
                int g = end;
                while (g < words && g < end + 3 && !wordDiffers(g)) ++g;
                if (g < words && g < end + 3 && wordDiffers(g))
                    end = g;
                else
                    break;
            }
            // Only a stretch's first packet carries the skip from pos; later ones skip 0. A
            // negative count repeats one word, for two to 128 equal words; a positive count copies
            // up to 127 words.
            bool first = true;
            int i = k;
            while (i < end) {
                int run = 1;
                while (i + run < end && run < 128 && wordAt(i + run) == wordAt(i)) ++run;
                out.push_back(uint8_t(first ? (k - pos) * 2 : 0));
                first = false;
                if (run >= 2) {
                    out.push_back(uint8_t(int8_t(-run)));
                    assetio::Put16(out, wordAt(i));
                    i += run;
                } else {
                    int start = i, n = 0;
                    while (i < end && n < 127) {
                        if (i + 1 < end && wordAt(i + 1) == wordAt(i)) break;
                        ++i;
                        ++n;
                    }
                    out.push_back(uint8_t(n));
                    for (int j = start; j < start + n; ++j) assetio::Put16(out, wordAt(j));
                }
                ++packets;
            }
            pos = k = end;
        }
        // A line whose only change is the odd last pixel gets a packet count of 0.
        assetio::Set16(out, countAt, packets);
        ++lines;
    }
    // With no changed line the chunk is dropped, and WriteFlc then writes a frame with no chunks.
    if (!lines) return {};
    assetio::Set16(out, 0, lines);
    return out;
}

inline Bytes MakeFrame(const std::vector<std::pair<int, Bytes>>& chunks) {
    // The 16-byte frame header: total size with the header at 0, the frame type at 4, the chunk
    // count at 6, the rest zero.
    Bytes f(16, 0);
    for (const auto& [type, data] : chunks) AppendChunk(f, type, data);
    assetio::Set32(f, 0, int64_t(f.size()));
    assetio::Set16(f, 4, FRAME_TYPE);
    assetio::Set16(f, 6, int(chunks.size()));
    return f;
}

} // namespace detail

// Builds an FLC of width x height from frames (each width * height indices).
// The palette, when given, goes into the first frame as COLOR_256; later
// frames share it. speed: milliseconds per frame.
inline Bytes WriteFlc(int width, int height, const std::vector<Bytes>& frames, const Palette* palette,
                      int speed = 70) {
    // Writes n + 1 frames: frame 0 as palette and BYTE_RUN, a delta for each later frame, and at i
    // == n the ring frame back to frame 0. frames must hold at least one entry, as frames[0] is
    // always read.
    Bytes file(128, 0);
    const size_t n = frames.size();
    size_t secondAt = 0;
    for (size_t i = 0; i <= n; ++i) {
        std::vector<std::pair<int, Bytes>> chunks;
        if (i == 0) {
            if (palette) chunks.push_back({CHUNK_COLOR_256, detail::EncodeColor256(*palette, nullptr)});
            chunks.push_back({CHUNK_BYTE_RUN, detail::EncodeByteRun(frames[0].data(), width, height)});
        } else {
            const Bytes& prev = frames[i - 1];
            const Bytes& cur = i == n ? frames[0] : frames[i];
            Bytes d = detail::EncodeDeltaFlc(prev.data(), cur.data(), width, height);
            if (!d.empty()) chunks.push_back({CHUNK_DELTA_FLC, d});
        }
        // Frame 1's offset goes to header offset 84 and frame 0's, 128, to offset 80; with a
        // single frame, frame 1 is the ring frame.
        if (i == 1) secondAt = file.size();
        Bytes f = detail::MakeFrame(chunks);
        file.insert(file.end(), f.begin(), f.end());
    }
    // The header is filled once the file size and frame 1's offset are known; its frame count is
    // n, without the ring frame.
    assetio::Set32(file, 0, int64_t(file.size()));
    assetio::Set16(file, 4, FLC_TYPE);
    assetio::Set16(file, 6, int(n));
    assetio::Set16(file, 8, width);
    assetio::Set16(file, 10, height);
    assetio::Set16(file, 12, 8); // bits per pixel
    assetio::Set32(file, 16, speed);
    assetio::Set16(file, 22, 1); // aspect x
    assetio::Set16(file, 24, 1); // aspect y
    assetio::Set32(file, 80, 128);
    assetio::Set32(file, 84, int64_t(secondAt));
    return file;
}

// A decoded animation: frames 0..n (the last one is what the ring frame
// leads back to, which must equal frame 0), and the palette after each frame.
struct Flc {
    int width = 0, height = 0, frameCount = 0, speed = 0;
    std::vector<Bytes> frames;
    std::vector<Palette> palettes;
    std::vector<int> chunkTypes; // every chunk type met, in file order
    bool hasPalette = false;
};

// Decodes the file into canvases of the header's size (starting from colour
// 0), following the reader's rules. Fails on any chunk outside the subset,
// a bad frame type, or data that runs past its chunk.
inline bool ReadFlc(const Bytes& file, Flc& out, std::string* error = nullptr) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    if (file.size() < 128) return fail("shorter than the header");
    const uint8_t* d = file.data();
    if (assetio::Get16u(d + 4) != FLC_TYPE) return fail("not an FLC file");
    out = Flc{};
    // frameCount + 1 frames are read, the last being the ring frame, so frames and palettes each
    // get frameCount + 1 entries.
    out.frameCount = assetio::Get16u(d + 6);
    out.width = assetio::Get16u(d + 8);
    out.height = assetio::Get16u(d + 10);
    out.speed = assetio::Get32(d + 16);
    const int w = out.width, h = out.height;
    // One canvas and palette carry over from frame to frame, each chunk changing them in place.
    Bytes canvas(size_t(w) * h, 0);
    Palette pal(768, 0);
    // Frames are found from the offset at 80, then by each frame's size; the offset at 84 is only
    // checked against where frame 1 starts.
    size_t pos = uint32_t(assetio::Get32(d + 80));
    for (int f = 0; f <= out.frameCount; ++f) {
        if (pos + 16 > file.size()) return fail("frame " + std::to_string(f) + " missing");
        int32_t size = assetio::Get32(d + pos);
        if (assetio::Get16u(d + pos + 4) != FRAME_TYPE) return fail("bad frame type");
        if (size < 16 || pos + size_t(size) > file.size()) return fail("bad frame size");
        if (f == 1 && pos != uint32_t(assetio::Get32(d + 84))) return fail("second frame offset wrong");
        size_t c = pos + 16, end = pos + size_t(size);
        // Chunks are walked while a 6-byte header fits in the frame; the frame header's chunk
        // count is not read.
        while (size > 16 && c + 6 <= end) {
            int32_t csize = assetio::Get32(d + c);
            int type = assetio::Get16u(d + c + 4);
            if (csize < 6 || c + size_t(csize) > end) return fail("bad chunk size");
            out.chunkTypes.push_back(type);
            const uint8_t* q = d + c + 6;
            const uint8_t* qend = d + c + csize;
            auto need = [&](size_t n) { return size_t(qend - q) >= n; };
            if (type == CHUNK_COLOR_256) {
                if (!need(2)) return fail("short COLOR_256");
                int packets = assetio::Get16s(q);
                q += 2;
                int index = 0;
                for (int k = 0; k < packets; ++k) {
                    if (!need(2)) return fail("short COLOR_256");
                    // The skip byte adds to the running index and a count byte of 0 means 256; a
                    // packet beyond entry 255 fails.
                    index += q[0];
                    int count = q[1] ? q[1] : 256;
                    q += 2;
                    if (!need(size_t(3) * count) || index + count > 256) return fail("bad COLOR_256 packet");
                    std::copy(q, q + 3 * count, pal.begin() + 3 * index);
                    q += 3 * count;
                    index += count;
                }
                out.hasPalette = true;
            } else if (type == CHUNK_BYTE_RUN) {
                for (int y = 0; y < h; ++y) {
                    if (!need(1)) return fail("short BYTE_RUN");
                    ++q;
                    int x = 0;
                    while (x < w) {
                        if (!need(1)) return fail("short BYTE_RUN");
                        // A negative count copies -n bytes, a positive one repeats the next byte n
                        // times; a count of 0 is refused.
                        int n = int8_t(*q++);
                        if (n < 0) {
                            if (!need(size_t(-n)) || x - n > w) return fail("BYTE_RUN overruns its row");
                            std::copy(q, q - n, canvas.begin() + size_t(y) * w + x);
                            q += -n;
                            x += -n;
                        } else {
                            if (!need(1) || x + n > w || n == 0) return fail("BYTE_RUN overruns its row");
                            std::fill_n(canvas.begin() + size_t(y) * w + x, n, *q++);
                            x += n;
                        }
                    }
                }
            } else if (type == CHUNK_FLI_COPY) {
                if (!need(size_t(w) * h)) return fail("short FLI_COPY");
                std::copy(q, q + size_t(w) * h, canvas.begin());
            } else if (type == CHUNK_DELTA_FLC) {
                if (!need(2)) return fail("short DELTA_FLC");
                int lines = assetio::Get16s(q);
                q += 2;
                int y = 0;
                for (int l = 0; l < lines; ++l) {
                    int packets;
                    for (;;) {
                        if (!need(2)) return fail("short DELTA_FLC");
                        // Before its packets a line may carry words with top bits 11, skipping
                        // -word lines (0xFFFE moves y by 2), or 10, setting the row's last pixel
                        // from the low byte; any other word is the packet count.
                        int word = assetio::Get16u(q);
                        q += 2;
                        if ((word & 0xC000) == 0xC000) {
                            y -= int16_t(word);
                        } else if ((word & 0xC000) == 0x8000) {
                            if (y >= h) return fail("DELTA_FLC past the last row");
                            canvas[size_t(y) * w + w - 1] = uint8_t(word);
                        } else {
                            packets = word;
                            break;
                        }
                    }
                    if (y >= h) return fail("DELTA_FLC past the last row");
                    int x = 0;
                    for (int k = 0; k < packets; ++k) {
                        if (!need(2)) return fail("short DELTA_FLC");
                        // The skip byte moves x in pixels; a positive count copies that many
                        // words, a negative one repeats a single word -n times.
                        x += q[0];
                        int n = int8_t(q[1]);
                        q += 2;
                        if (n > 0) {
                            if (!need(size_t(2) * n) || x + 2 * n > w) return fail("DELTA_FLC overruns its row");
                            std::copy(q, q + 2 * n, canvas.begin() + size_t(y) * w + x);
                            q += 2 * n;
                            x += 2 * n;
                        } else if (n < 0) {
                            if (!need(2) || x - 2 * n > w) return fail("DELTA_FLC overruns its row");
                            for (int j = 0; j < -n; ++j) {
                                canvas[size_t(y) * w + x++] = q[0];
                                canvas[size_t(y) * w + x++] = q[1];
                            }
                            q += 2;
                        } else {
                            return fail("DELTA_FLC packet of 0 words");
                        }
                    }
                    ++y;
                }
            } else if (type == 11 || type == 12) {
                // ignored by the game
            } else {
                return fail("chunk type " + std::to_string(type) + " is outside what the game reads");
            }
            c += size_t(csize);
        }
        // A snapshot is taken after every frame, even one with no chunks, so frames[i] is the
        // picture after frame i.
        out.frames.push_back(canvas);
        out.palettes.push_back(pal);
        pos = end;
    }
    return true;
}

} // namespace flcfile
