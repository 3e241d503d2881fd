// mapgen: the offline map generator. Rasterises country outlines into one
// label raster per map and writes from it the picture (.flc), the fill file
// (.rle) and the row file (.loc) of all 16 maps, plus the label raster as a
// PNG for the checks. Run on demand (tools/mapgen/README.md); its outputs are
// kept in data/maps so that the build needs no outline data.
//
//   mapgen OUTLINES.txt WORLD_DIR MAPGEN_DIR OUT_DIR
// OUTLINES.txt comes from tools/mapgen/extract.mjs; WORLD_DIR holds
// countries.tsv and regions.tsv; MAPGEN_DIR ne_to_1993.tsv and frames.tsv.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetio.h"
#include "tools/flcfile.h"
#include "tools/mapfiles.h"

using namespace mapfiles;

namespace {

// One closed outline as parallel longitude and latitude arrays in degrees. The area sum and the
// scanline fill only take edges between consecutive points, so a ring is closed only when its last
// point repeats its first.
struct Ring {
    std::vector<double> lon, lat;
};
// The first ring read into a polygon is its outer edge and later rings are holes (see the area
// update below). The bounding box starts inverted so that the first point sets it.
struct Polygon {
    std::vector<Ring> rings;
    double minLon = 1e9, maxLon = -1e9, minLat = 1e9, maxLat = -1e9;
    double area = 0; // square degrees, outer ring less holes
    // Index written into the label raster, assigned from ne_to_1993.tsv when the feature is
    // flushed.
    int label = MAPLABEL_OTHER;
};

// One row of countries.tsv: core is the region number from column 4, others the comma list of
// column 5, and lat/lon (columns 7 and 8) the point used for a marker.
struct Country {
    std::string name;
    int core = -1;
    std::vector<int> others;
    double lat = 0, lon = 0;
};

// One row of frames.tsv: the longitudes spread across the MAP_W columns and the latitude of the
// top row; the bottom latitude follows from the projection.
struct Frame {
    std::string name;
    double lonLeft, lonRight, latTop;
};

// Ends the whole run with status 1; the files of frames handled before stay written.
[[noreturn]] void Die(const std::string& m) {
    fprintf(stderr, "mapgen: %s\n", m.c_str());
    exit(1);
}

// Keeps empty fields and drops carriage returns: "a\t\tb" gives "a", "", "b", and an empty string
// gives one empty field.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> f;
    std::string cur;
    for (char ch : line) {
        if (ch == '\t') {
            f.push_back(cur);
            cur.clear();
        } else if (ch != '\r') {
            cur += ch;
        }
    }
    f.push_back(cur);
    return f;
}

// Blank and '#' lines are skipped before the header test, so with header set the first remaining
// line is dropped even when comments precede it.
std::vector<std::vector<std::string>> ReadTsv(const std::string& path, bool header) {
    std::ifstream in(path);
    if (!in) Die("cannot read " + path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (first && header) {
            first = false;
            continue;
        }
        first = false;
        rows.push_back(SplitTabs(line));
    }
    return rows;
}

// Miller cylindrical y: 1.25 ln tan(pi/4 + 0.4 phi). For 45 degrees, 0.4 phi is 18 degrees, tan 63
// degrees is about 1.963, giving y of about 0.843; the equator gives 0.
double MillerY(double latDeg) {
    double phi = latDeg * M_PI / 180.0;
    return 1.25 * std::log(std::tan(M_PI / 4 + 0.4 * phi));
}
// Inverse of MillerY: y 0.843 gives exp(0.674) of about 1.962 and atan of about 1.0996, minus pi/4
// is 0.3142, times 2.5 is 0.785 rad, back to 45 degrees.
double MillerLat(double y) { return (2.5 * (std::atan(std::exp(0.8 * y)) - M_PI / 4)) * 180.0 / M_PI; }

struct Projection {
    double lonLeft, pxPerDeg, yTop, pxPerY;
    // X is linear in longitude from lonLeft; Y grows downward from the projected top latitude.
    double X(double lon) const { return (lon - lonLeft) * pxPerDeg; }
    double Y(double lat) const { return (yTop - MillerY(lat)) * pxPerY; }
};

Projection MakeProjection(const Frame& f) {
    Projection p;
    p.lonLeft = f.lonLeft;
    // A frame from -180 to 180 spreads 360 degrees over MAP_W columns.
    p.pxPerDeg = MAP_W / (f.lonRight - f.lonLeft);
    p.pxPerY = p.pxPerDeg * 180.0 / M_PI; // same scale both ways at the equator
    // Stored projected so that Y(latTop) is 0 and rows count down from the top edge.
    p.yTop = MillerY(f.latTop);
    return p;
}

// Even-odd scanline fill of a polygon at pixel centres.
void Rasterise(const Polygon& poly, const Projection& pr, double lonShift, Labels& lab) {
    // Every ring is projected first, and the vertical extent found limits the scanlines tried.
    // lonShift moves the whole outline by the given number of degrees.
    std::vector<std::vector<std::pair<double, double>>> pts;
    double minY = 1e9, maxY = -1e9;
    for (const Ring& r : poly.rings) {
        std::vector<std::pair<double, double>> v;
        for (size_t i = 0; i < r.lon.size(); ++i) {
            double x = pr.X(r.lon[i] + lonShift), y = pr.Y(std::clamp(r.lat[i], -89.0, 89.0));
            v.push_back({x, y});
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        pts.push_back(std::move(v));
    }
    // Rows are sampled at their centres y + 0.5, clipped to the map and to the rows the outline
    // can touch.
    int y0 = std::max(0, int(std::floor(minY - 0.5))), y1 = std::min(MAP_H - 1, int(std::ceil(maxY)));
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
        double sy = y + 0.5;
        xs.clear();
        for (const auto& v : pts)
            for (size_t i = 0; i + 1 < v.size(); ++i) {
                auto [ax, ay] = v[i];
                auto [bx, by] = v[i + 1];
                // Half-open crossing test: an edge counts when one end is at or above the sample
                // line and the other below it. Horizontal edges never count, and a vertex exactly
                // on the line is counted once for the two edges meeting there.
                if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
            }
        // Crossings of all rings are merged and sorted. Consecutive pairs are inside spans under
        // even-odd, so the interior of a hole falls between pairs and stays unfilled.
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // A pixel is filled when its centre lies in [xs[i], xs[i+1]). For a span from 2.3 to
            // 5.7: xa = ceil(1.8) = 2 and xb = ceil(5.2) - 1 = 5, so pixels 2..5 are filled, whose
            // centres 2.5..5.5 lie inside.
            int xa = std::max(0, int(std::ceil(xs[i] - 0.5)));
            int xb = std::min(MAP_W - 1, int(std::ceil(xs[i + 1] - 0.5)) - 1);
            // Overwrites whatever an earlier polygon left, which is why main orders the polygons
            // before drawing.
            for (int x = xa; x <= xb; ++x) lab[size_t(y) * MAP_W + x] = uint8_t(poly.label);
        }
    }
}

// Pixel count for each of the 256 possible label values.
std::vector<int> Counts(const Labels& lab) {
    std::vector<int> n(256, 0);
    for (uint8_t l : lab) ++n[l];
    return n;
}

// Connected pieces (4-neighbour) of one label.
std::vector<std::vector<int>> Components(const Labels& lab, uint8_t c) {
    // Iterative flood fill with an explicit stack. Each unseen pixel of label c starts a new
    // component, listed as indices y * MAP_W + x.
    std::vector<std::vector<int>> comps;
    std::vector<char> seen(lab.size(), 0);
    for (size_t s = 0; s < lab.size(); ++s) {
        if (lab[s] != c || seen[s]) continue;
        std::vector<int> comp, stack{int(s)};
        seen[s] = 1;
        while (!stack.empty()) {
            int p = stack.back();
            stack.pop_back();
            comp.push_back(p);
            int x = p % MAP_W, y = p / MAP_W;
            const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (auto& d : nb) {
                int nx = x + d[0], ny = y + d[1];
                // Neighbours outside the raster are skipped, so pieces do not join across the left
                // and right edges.
                if (nx < 0 || ny < 0 || nx >= MAP_W || ny >= MAP_H) continue;
                int q = ny * MAP_W + nx;
                if (lab[q] == c && !seen[q]) {
                    seen[q] = 1;
                    stack.push_back(q);
                }
            }
        }
        comps.push_back(std::move(comp));
    }
    return comps;
}

// Counts the pixels of label c that IsBorder does not flag; main reports a required country with
// zero as a problem.
int FillPixels(const Labels& lab, int c) {
    int n = 0;
    for (int y = 0; y < MAP_H; ++y)
        for (int x = 0; x < MAP_W; ++x)
            if (lab[size_t(y) * MAP_W + x] == c && !IsBorder(lab, x, y)) ++n;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    // A usage error returns 2, apart from the status 1 of faults and failed checks.
    if (argc != 5) {
        fprintf(stderr, "usage: mapgen OUTLINES.txt WORLD_DIR MAPGEN_DIR OUT_DIR\n");
        return 2;
    }
    const std::string outlinesPath = argv[1], worldDir = argv[2], genDir = argv[3], outDir = argv[4];

    // The country table and the regions' maps.
    std::vector<Country> countries(NUM_COUNTRIES);
    // Country name to number, used to resolve column 1 of ne_to_1993.tsv; when a name occurs
    // twice, the later row wins.
    std::map<std::string, int> byName;
    for (auto& f : ReadTsv(worldDir + "/countries.tsv", true)) {
        if (f.size() < 9) Die("countries.tsv: short row");
        // Column 0 picks the slot, so a repeated number overwrites the earlier row's name and
        // coordinates. Slots given no row keep an empty name and core -1.
        int n = atoi(f[0].c_str());
        if (n < 0 || n >= NUM_COUNTRIES) Die("countries.tsv: bad number " + f[0]);
        Country& c = countries[n];
        c.name = f[1];
        c.core = atoi(f[4].c_str());
        // Empty parts are skipped, so "3,,5" and an empty column 5 both parse.
        std::stringstream ss(f[5]);
        std::string part;
        while (std::getline(ss, part, ','))
            if (!part.empty()) c.others.push_back(atoi(part.c_str()));
        c.lat = atof(f[7].c_str());
        c.lon = atof(f[8].c_str());
        byName[c.name] = n;
    }
    std::vector<std::string> regionMap;
    for (auto& f : ReadTsv(worldDir + "/regions.tsv", true)) {
        if (f.size() < 3) Die("regions.tsv: short row");
        regionMap.push_back(f[2]);
    }
    // Column 2 names the map of each region; exactly 17 rows are required because the frame loop
    // walks regions 0..16.
    if (regionMap.size() != 17) Die("regions.tsv: 17 regions expected");

    // Outline name -> country, with optional polygon boxes.
    struct Rule {
        std::string ne;
        int label;
        // A boxed rule applies only to polygons whose bounding-box centre lies within lon1..lon2
        // and lat1..lat2, with the bounds inclusive.
        bool box = false;
        double lon1 = 0, lat1 = 0, lon2 = 0, lat2 = 0;
    };
    std::vector<Rule> rules;
    for (auto& f : ReadTsv(genDir + "/ne_to_1993.tsv", false)) {
        Rule r;
        // f[0] exists even for a short row, since SplitTabs returns at least one field.
        r.ne = f[0];
        if (f.size() < 2) Die("ne_to_1993.tsv: short row " + f[0]);
        // "-" keeps the outline as land that belongs to no country.
        if (f[1] == "-") {
            r.label = MAPLABEL_OTHER;
        } else {
            auto it = byName.find(f[1]);
            if (it == byName.end()) Die("ne_to_1993.tsv: no country \"" + f[1] + "\"");
            r.label = it->second;
        }
        // With fewer than six columns, the rule has no box and matches every polygon of its name.
        if (f.size() >= 6) {
            r.box = true;
            r.lon1 = atof(f[2].c_str());
            r.lat1 = atof(f[3].c_str());
            r.lon2 = atof(f[4].c_str());
            r.lat2 = atof(f[5].c_str());
        }
        rules.push_back(r);
    }

    // The outlines.
    std::vector<Polygon> polys;
    {
        // Line format: "F name" starts a feature, "P" a polygon of it, and "R n" a ring followed
        // by n lines of "lon lat".
        std::ifstream in(outlinesPath);
        if (!in) Die("cannot read " + outlinesPath);
        std::string line, feature;
        std::vector<Polygon> cur;
        // Rules are tried in file order and the first match wins. An unboxed rule matches any
        // centre, so a boxed rule for the same name takes effect only when it is listed before the
        // unboxed one.
        auto flush = [&]() {
            for (Polygon& p : cur) {
                // Centre of the bounding box, not of the area.
                double clon = (p.minLon + p.maxLon) / 2, clat = (p.minLat + p.maxLat) / 2;
                const Rule* hit = nullptr;
                for (const Rule& r : rules) {
                    if (r.ne != feature) continue;
                    if (r.box && !(clon >= r.lon1 && clon <= r.lon2 && clat >= r.lat1 && clat <= r.lat2)) continue;
                    hit = &r;
                    break;
                }
                if (!hit) Die("outline \"" + feature + "\" has no line in ne_to_1993.tsv");
                p.label = hit->label;
                polys.push_back(std::move(p));
            }
            cur.clear();
        };
        while (std::getline(in, line)) {
            if (line.rfind("F ", 0) == 0) {
                // Flushes before taking the new name, so the polygons gathered so far are matched
                // under the previous feature's name.
                flush();
                feature = line.substr(2);
            } else if (line == "P") {
                cur.emplace_back();
            } else if (line.rfind("R ", 0) == 0) {
                // If the file ends early, the ring keeps the points read so far.
                int n = atoi(line.c_str() + 2);
                Ring r;
                for (int i = 0; i < n && std::getline(in, line); ++i) {
                    double lon, lat;
                    if (sscanf(line.c_str(), "%lf %lf", &lon, &lat) != 2) Die("bad point in outlines");
                    r.lon.push_back(lon);
                    r.lat.push_back(lat);
                }
                Polygon& p = cur.back();
                double a = 0;
                // Shoelace sum over consecutive points. For the closed unit square
                // (0,0),(1,0),(1,1),(0,1),(0,0) the terms are 0, 1, 1, 0, giving an area of 1.
                for (size_t i = 0; i + 1 < r.lon.size(); ++i) a += r.lon[i] * r.lat[i + 1] - r.lon[i + 1] * r.lat[i];
                a = std::fabs(a) / 2;
                // fabs makes the winding direction irrelevant; the first ring adds its area and
                // every later ring subtracts.
                p.area += p.rings.empty() ? a : -a;
                for (size_t i = 0; i < r.lon.size(); ++i) {
                    p.minLon = std::min(p.minLon, r.lon[i]);
                    p.maxLon = std::max(p.maxLon, r.lon[i]);
                    p.minLat = std::min(p.minLat, r.lat[i]);
                    p.maxLat = std::max(p.maxLat, r.lat[i]);
                }
                p.rings.push_back(std::move(r));
                // A ring across the 180th meridian jumps from +180 to -180:
                // make it continuous east of it.
                if (p.maxLon - p.minLon > 270) {
                    // The box is rebuilt over all rings of the polygon, since earlier rings are
                    // shifted too. A ring spanning 179 and -179 ends up with a box of 179..181.
                    p.minLon = 1e9;
                    p.maxLon = -1e9;
                    for (Ring& q : p.rings)
                        for (double& lon : q.lon) {
                            if (lon < 0) lon += 360;
                            p.minLon = std::min(p.minLon, lon);
                            p.maxLon = std::max(p.maxLon, lon);
                        }
                }
            }
        }
        // Labels the polygons of the last feature, which no later "F" line would flush.
        flush();
    }
    // Land outside the game first, then countries from the largest total
    // area down, so that enclaves and small neighbours stay on top.
    std::vector<double> totalArea(256, 0);
    // Areas are summed per label across every polygon of a country, so all its pieces sort
    // together.
    for (const Polygon& p : polys) totalArea[p.label] += p.area;
    // Polygons of land outside the game come first; ties in total area keep file order because the
    // sort is stable.
    std::stable_sort(polys.begin(), polys.end(), [&](const Polygon& a, const Polygon& b) {
        bool ao = a.label == MAPLABEL_OTHER, bo = b.label == MAPLABEL_OTHER;
        if (ao != bo) return ao;
        return totalArea[a.label] > totalArea[b.label];
    });

    std::vector<Frame> frames;
    for (auto& f : ReadTsv(genDir + "/frames.tsv", false)) {
        if (f.size() < 4) Die("frames.tsv: short row");
        frames.push_back({f[0], atof(f[1].c_str()), atof(f[2].c_str()), atof(f[3].c_str())});
    }

    // Problems are counted and reported but do not stop the run; the files are still written and
    // the exit status becomes 1.
    int failures = 0;
    for (const Frame& fr : frames) {
        // The countries this map must carry.
        std::set<int> required;
        // The world map requires every country. A regional map requires each country whose core or
        // other region maps to this frame's name.
        if (fr.name == "wo") {
            for (int c = 0; c < NUM_COUNTRIES; ++c) required.insert(c);
        } else {
            bool any = false;
            for (int r = 0; r < 17; ++r) {
                if (regionMap[r] != fr.name) continue;
                any = true;
                for (int c = 0; c < NUM_COUNTRIES; ++c) {
                    const Country& k = countries[c];
                    if (k.core == r || std::find(k.others.begin(), k.others.end(), r) != k.others.end())
                        required.insert(c);
                }
            }
            if (!any) Die("frames.tsv: no region uses map " + fr.name);
        }
        const Projection pr = MakeProjection(fr);
        // Latitude at the bottom edge, used only in the printed summary line.
        const double latBottom = MillerLat(pr.yTop - MAP_H / pr.pxPerY);

        // Everything starts as sea, and any pixel no polygon covers stays sea.
        Labels base(size_t(MAP_W) * MAP_H, MAPLABEL_SEA);
        for (const Polygon& p : polys)
            for (double shift : {-360.0, 0.0, 360.0}) {
                double a = pr.X(p.minLon + shift), b = pr.X(p.maxLon + shift);
                if (b < 0 || a > MAP_W) continue;
                Rasterise(p, pr, shift, base);
            }

        // Countries too small to show get a marker at their point, so that
        // they can be painted and clicked: 3 x 3 on the world map, 5 x 5 on a
        // regional one.
        const int half = fr.name == "wo" ? 1 : 2;
        // Half the marker area, rounded down: 4 pixels for 3 x 3 and 12 for 5 x 5.
        const int minPixels = (2 * half + 1) * (2 * half + 1) / 2;
        std::vector<int> counts = Counts(base);
        for (int c : required) {
            // A country is kept as drawn when it has at least minPixels pixels and at least one
            // fill pixel; otherwise a marker square is painted over it.
            if (counts[c] >= minPixels && FillPixels(base, c) > 0) continue;
            const Country& k = countries[c];
            double lon = k.lon;
            while (pr.X(lon) < 0) lon += 360;
            while (pr.X(lon) >= MAP_W) lon -= 360;
            // The point is first moved by whole turns of longitude into the frame's span; only
            // latitude can still put it off the map.
            int cx = int(std::floor(pr.X(lon))), cy = int(std::floor(pr.Y(k.lat)));
            if (cx < 0 || cy < 0 || cx >= MAP_W || cy >= MAP_H) {
                fprintf(stderr, "mapgen: %s: %s has %d pixels and its point lies outside the map\n", fr.name.c_str(),
                        k.name.c_str(), counts[c]);
                ++failures;
                continue;
            }
            // Keeps the whole square on the map: with half 2, a point at column 0 moves to 2 and
            // the square covers columns 0..4.
            cx = std::clamp(cx, half, MAP_W - 1 - half);
            cy = std::clamp(cy, half, MAP_H - 1 - half);
            for (int y = cy - half; y <= cy + half; ++y)
                for (int x = cx - half; x <= cx + half; ++x) base[size_t(y) * MAP_W + x] = uint8_t(c);
        }
        FixRowEndTrap(base);

        // Fit the row file: drop ever larger stray islands (never a
        // country's largest piece) until the body fits.
        Labels lab = base;
        // Filled by MakeRowFile on success.
        Bytes loc;
        std::string err;
        // drop takes the values 0, 1, 2, 4, …. Each failed attempt rebuilds lab from base, so the
        // drops do not pile up, and the next pass tries the rebuilt raster.
        for (int drop = 0;; drop = drop ? drop * 2 : 1) {
            if (MakeRowFile(lab, loc, &err)) break;
            // Only an error whose text contains "32767" is retried; any other error, or drop
            // beyond 64, ends the run.
            if (err.find("32767") == std::string::npos || drop > 64) Die(fr.name + ": " + err);
            lab = base;
            for (int c = 0; c < NUM_COUNTRIES; ++c) {
                auto comps = Components(lab, uint8_t(c));
                // A country in a single piece loses nothing. Between equal sizes, the piece found
                // first, whose start index is lowest, counts as largest.
                if (comps.size() < 2) continue;
                size_t largest = 0;
                for (size_t i = 1; i < comps.size(); ++i)
                    if (comps[i].size() > comps[largest].size()) largest = i;
                for (size_t i = 0; i < comps.size(); ++i)
                    if (i != largest && int(comps[i].size()) <= drop)
                        for (int q : comps[i]) lab[q] = MAPLABEL_SEA;
            }
            FixRowEndTrap(lab);
            fprintf(stderr, "mapgen: %s: row file too large, dropping islands of up to %d pixels\n",
                    fr.name.c_str(), drop ? drop * 2 : 1);
        }

        // Checked again on the final raster, since dropping islands can remove a country's pixels.
        counts = Counts(lab);
        for (int c : required)
            if (counts[c] == 0 || FillPixels(lab, c) == 0) {
                fprintf(stderr, "mapgen: %s: %s (%d) has no %s\n", fr.name.c_str(), countries[c].name.c_str(), c,
                        counts[c] ? "fill pixels" : "pixels");
                ++failures;
            }

        // The fill file, the picture and the .flc all come from the same final raster as the row
        // file.
        Bytes rle = MakeFillFile(lab);
        Bytes picture = MakePicture(lab);
        Bytes flc = flcfile::WriteFlc(MAP_W, MAP_H, {picture}, nullptr);
        // Raster-check colours are multiples of the label index, wrapping at 256: label 2 gives
        // 74, 202, 118. Sea and outside land are then set to fixed colours.
        assetio::Palette labelPal(768, 0);
        for (int i = 0; i < 256; ++i) {
            labelPal[3 * i] = uint8_t(i * 37);
            labelPal[3 * i + 1] = uint8_t(i * 101);
            labelPal[3 * i + 2] = uint8_t(i * 59);
        }
        labelPal[3 * MAPLABEL_SEA] = 20, labelPal[3 * MAPLABEL_SEA + 1] = 40, labelPal[3 * MAPLABEL_SEA + 2] = 90;
        labelPal[3 * MAPLABEL_OTHER] = labelPal[3 * MAPLABEL_OTHER + 1] = labelPal[3 * MAPLABEL_OTHER + 2] = 150;
        const std::string base_ = outDir + "/" + fr.name;
        // The writes stop at the first one that fails.
        if (!assetio::WriteWholeFile(base_ + ".flc", flc) || !assetio::WriteWholeFile(base_ + ".rle", rle) ||
            !assetio::WriteWholeFile(base_ + ".loc", loc) ||
            !assetio::WritePng8(outDir + "/labels/" + fr.name + ".png", MAP_W, MAP_H, lab.data(), labelPal))
            Die("cannot write the files of " + fr.name);
        int onMap = 0;
        // Only country labels below NUM_COUNTRIES are counted, so sea and outside land are not.
        for (int c = 0; c < NUM_COUNTRIES; ++c) onMap += counts[c] > 0;
        printf("%-9s lon %7.1f..%7.1f lat %5.1f..%5.1f: %3d countries (%3zu required), .loc body %5zu, .rle %6zu, "
               ".flc %6zu\n",
               fr.name.c_str(), fr.lonLeft, fr.lonRight, fr.latTop, latBottom, onMap, required.size(), loc.size() - 544,
               rle.size(), flc.size());
    }
    // Any problem on any map makes the status 1, after every frame has been written.
    if (failures) {
        fprintf(stderr, "mapgen: %d problems\n", failures);
        return 1;
    }
    return 0;
}
