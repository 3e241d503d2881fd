// Writes the Natural Earth admin-0 outlines of the world-atlas package as a
// plain text file for the map generator:
//   F <name>            a feature (country or territory)
//   P                   a polygon of it
//   R <n> then n lines "lon lat"   a ring (the first is the outer one)
// Usage: node extract.mjs [10m|50m|110m] > outlines.txt
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import * as topojson from "topojson-client";

const require = createRequire(import.meta.url);
const scale = process.argv[2] || "10m";
const path = require.resolve(`world-atlas/countries-${scale}.json`);
const topo = JSON.parse(readFileSync(path, "utf8"));
const fc = topojson.feature(topo, topo.objects.countries);
const out = [];
for (const f of fc.features) {
  const g = f.geometry;
  if (!g) continue;
  const polys = g.type === "Polygon" ? [g.coordinates] : g.type === "MultiPolygon" ? g.coordinates : [];
  out.push(`F ${f.properties.name}`);
  for (const poly of polys) {
    out.push("P");
    for (const ring of poly) {
      out.push(`R ${ring.length}`);
      for (const [lon, lat] of ring) out.push(`${lon.toFixed(4)} ${lat.toFixed(4)}`);
    }
  }
}
process.stdout.write(out.join("\n") + "\n");
