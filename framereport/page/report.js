// report.js - builds REPORT.HTML's drawing, tables and details from the two
// documents framereport put inside the page: RESULTS.JSON ("results") and
// what the drawing needs besides it ("drawing": the nodes and bars in the
// model's order, each bar's local axes, and per case its diagrams and
// deflected axis at stations along every bar). The page computes nothing of
// the bars: it projects, scales and shows. User text only ever reaches the
// page as text (textContent, attribute values), never as markup.
"use strict";

(function () {
  const DATA = JSON.parse(document.getElementById("report-data").textContent);
  const R = DATA.results;
  const D = DATA.drawing;
  // The order of select#case and of the drawing's cases.
  const ITEMS = R.load_cases.concat(R.combinations);
  const LENGTH = R.units.length;
  const FORCE = R.units.force;
  const MOMENT = FORCE + "\u00b7" + LENGTH;
  const SVGNS = "http://www.w3.org/2000/svg";
  const QUANTITIES = ["N", "Vy", "Vz", "T", "My", "Mz"];
  const SPAN_KEYS = ["N", "Vy", "Vz", "T", "My", "Mz", "ux", "uy", "uz"];
  const DISPLACEMENTS = ["ux", "uy", "uz", "rx", "ry", "rz"];
  const FORCES = ["Fx", "Fy", "Fz", "Mx", "My", "Mz"];

  const $ = (id) => document.getElementById(id);

  function el(tag, attributes, text) {
    const e = document.createElement(tag);
    for (const k in attributes || {}) e.setAttribute(k, attributes[k]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function svgEl(tag, attributes) {
    const e = document.createElementNS(SVGNS, tag);
    for (const k in attributes || {}) e.setAttribute(k, attributes[k]);
    return e;
  }

  function own(object, key) {
    return object !== null && object !== undefined && Object.prototype.hasOwnProperty.call(object, key)
      ? object[key] : undefined;
  }

  // Six significant digits, as an engineer reads them.
  function fmt(v) {
    if (v === null || v === undefined) return "\u2013";
    if (v === 0) return "0";
    const a = Math.abs(v);
    if (a >= 1e-3 && a < 1e7) return String(Number(v.toPrecision(6)));
    return v.toExponential(4).replace("e+", "e");
  }

  function unitOfDisplacement(k) { return k % 6 < 3 ? LENGTH : "rad"; }
  function unitOfForce(k) { return k % 6 < 3 ? FORCE : MOMENT; }
  function unitOfQuantity(q) { return q < 3 ? FORCE : q < 6 ? MOMENT : LENGTH; }

  function valueCell(v) {
    const td = el("td", {}, fmt(v));
    if (typeof v === "number") td.setAttribute("data-value", String(v));
    return td;
  }

  // --- geometry -------------------------------------------------------------

  const NODES = D.nodes;
  const NODE_AT = new Map(NODES.map((n, i) => [n.name, i]));
  const BAR_AT = new Map(D.bars.map((b, i) => [b.bar, i]));
  const BARS = D.bars.map((b) => ({
    bar: b.bar, a: NODE_AT.get(b.nodes[0]), b: NODE_AT.get(b.nodes[1]),
    length: b.length, axes: b.axes,
  }));

  const LOW = [Infinity, Infinity, Infinity];
  const HIGH = [-Infinity, -Infinity, -Infinity];
  for (const n of NODES)
    for (let k = 0; k < 3; ++k) {
      LOW[k] = Math.min(LOW[k], n.xyz[k]);
      HIGH[k] = Math.max(HIGH[k], n.xyz[k]);
    }
  if (NODES.length === 0) for (let k = 0; k < 3; ++k) LOW[k] = HIGH[k] = 0;
  const CENTRE = LOW.map((lo, k) => (lo + HIGH[k]) / 2);
  const SIZE = Math.max(HIGH[0] - LOW[0], HIGH[1] - LOW[1], HIGH[2] - LOW[2]) || 1;
  const RADIUS = Math.max(Math.hypot(HIGH[0] - LOW[0], HIGH[1] - LOW[1], HIGH[2] - LOW[2]) / 2, SIZE / 2);
  const SAME = 1e-6 * SIZE;

  // The levels of coordinate `axis` on which at least `least` bars lie whole.
  function levels(axis, least) {
    const values = NODES.map((n) => n.xyz[axis]).sort((p, q) => p - q);
    const found = [];
    for (const v of values)
      if (found.length === 0 || v - found[found.length - 1] > SAME) found.push(v);
    return found
      .map((v) => ({ axis: axis, value: v, bars: BARS.filter((b) => onLevel(b.a, axis, v) && onLevel(b.b, axis, v)).length }))
      .filter((l) => l.bars >= least);
  }

  function onLevel(node, axis, value) { return Math.abs(NODES[node].xyz[axis] - value) <= SAME; }

  const STOREYS = levels(2, 1);
  const PLANES = levels(0, 2).concat(levels(1, 2));

  function fillLevels(select, list) {
    list.forEach((l, i) => {
      const name = "xyz"[l.axis] + " = " + fmt(l.value) + " " + LENGTH + " (" + l.bars + (l.bars === 1 ? " bar)" : " bars)");
      select.appendChild(el("option", { value: String(i) }, name));
    });
  }
  fillLevels($("storey"), STOREYS);
  fillLevels($("plane"), PLANES);

  // Which nodes and bars the chosen storey and frame line keep.
  let shownNode = NODES.map(() => true);
  let shownBar = BARS.map(() => true);

  function chooseShown() {
    const picked = [];
    if ($("storey").value !== "") picked.push(STOREYS[Number($("storey").value)]);
    if ($("plane").value !== "") picked.push(PLANES[Number($("plane").value)]);
    shownNode = NODES.map((n, i) => picked.every((l) => onLevel(i, l.axis, l.value)));
    shownBar = BARS.map((b) => shownNode[b.a] && shownNode[b.b]);
  }

  // --- the view --------------------------------------------------------------

  const PRESETS = { iso: [-0.55, 0.5], xy: [0, Math.PI / 2], xz: [0, 0], yz: [Math.PI / 2, 0] };
  const view = { yaw: 0, pitch: 0, zoom: 1, panX: 0, panY: 0 };

  function presetFor() {
    if (R.model.plane === "xz" || R.model.plane === "xy" || R.model.plane === "yz") return R.model.plane;
    const extent = HIGH.map((h, k) => h - LOW[k]);
    if (extent[1] <= SAME) return "xz";
    if (extent[2] <= SAME) return "xy";
    if (extent[0] <= SAME) return "yz";
    return "iso";
  }

  function setPreset(name) {
    view.yaw = PRESETS[name][0];
    view.pitch = PRESETS[name][1];
    view.zoom = 1;
    view.panX = 0;
    view.panY = 0;
  }

  // Screen right and up in model axes.
  function basis() {
    const cy = Math.cos(view.yaw), sy = Math.sin(view.yaw);
    const cp = Math.cos(view.pitch), sp = Math.sin(view.pitch);
    const right = [cy, sy, 0];
    const ahead = [-sy, cy, 0];
    const up = [sp * ahead[0], sp * ahead[1], cp];
    return { right: right, up: up };
  }

  let W = 800, H = 600, FIT = 1, B = basis();

  function project(p) {
    const d0 = p[0] - CENTRE[0], d1 = p[1] - CENTRE[1], d2 = p[2] - CENTRE[2];
    return [W / 2 + FIT * (d0 * B.right[0] + d1 * B.right[1] + d2 * B.right[2]),
      H / 2 - FIT * (d0 * B.up[0] + d1 * B.up[1] + d2 * B.up[2])];
  }

  function onScreen(v) {
    return [FIT * (v[0] * B.right[0] + v[1] * B.right[1] + v[2] * B.right[2]),
      -FIT * (v[0] * B.up[0] + v[1] * B.up[1] + v[2] * B.up[2])];
  }

  // The scene is drawn in hundredths of a pixel as whole numbers: as exact
  // as a zoomed drawing needs, and quicker to write than fractions, which
  // counts at tens of thousands of points. render sets the projection into
  // it as two rows: x = X[0] + X[1] x + X[2] y + X[3] z.
  const UNIT = 100;
  let X = [0, 0, 0, 0], Y = [0, 0, 0, 0];

  function setProjection() {
    const r = B.right, u = B.up, c = CENTRE, f = UNIT * FIT;
    X = [UNIT * W / 2 - f * (r[0] * c[0] + r[1] * c[1] + r[2] * c[2]), f * r[0], f * r[1], f * r[2]];
    Y = [UNIT * H / 2 + f * (u[0] * c[0] + u[1] * c[1] + u[2] * c[2]), -f * u[0], -f * u[1], -f * u[2]];
  }

  // A model point in the scene, as "x,y".
  function at(x, y, z) {
    return Math.round(X[0] + X[1] * x + X[2] * y + X[3] * z) + "," + Math.round(Y[0] + Y[1] * x + Y[2] * y + Y[3] * z);
  }

  // --- the drawing -------------------------------------------------------------

  const drawing = $("drawing");
  const scene = svgEl("g", { id: "scene" });
  const diagramLayer = svgEl("g", { id: "diagrams" });
  const barLayer = svgEl("g", { id: "bars" });
  // Every shown bar's member and deformed axis, each kind one path: a
  // thousand bars are then two elements to style and lay out, not two
  // thousand. The selected bar is drawn again over them.
  const members = svgEl("path", { class: "member" });
  const deformedShape = svgEl("path", { class: "deformed" });
  const selection = svgEl("g", { class: "selection" });
  const selectedMember = svgEl("path", { class: "member" });
  const selectedDeformed = svgEl("path", { class: "deformed" });
  const nodeLayer = svgEl("g", { id: "nodes" });
  const overlay = svgEl("g", { id: "overlay" });
  const labelLayer = svgEl("g", { id: "labels" });
  const triad = svgEl("g", { class: "axes" });
  const pointer = svgEl("text", { class: "label", id: "pointer-label" });
  selection.appendChild(selectedMember);
  selection.appendChild(selectedDeformed);
  for (const layer of [diagramLayer, barLayer, members, deformedShape, selection, nodeLayer]) scene.appendChild(layer);
  overlay.appendChild(labelLayer);
  overlay.appendChild(triad);
  overlay.appendChild(pointer);

  // The drawing's size, taken before its thousands of elements are there
  // (a layout of the page without them), and again when it changes.
  function measure() {
    const box = drawing.getBoundingClientRect();
    W = Math.max(box.width, 100);
    H = Math.max(box.height, 100);
  }
  measure();

  // Each bar is one element that carries its number: the wide line that
  // catches the pointer, under the drawn paths. Its diagram, made when one
  // is first chosen, carries the number as data-diagram.
  const barParts = BARS.map((b) => {
    const hit = svgEl("path", { class: "bar hit", "data-bar": b.bar });
    barLayer.appendChild(hit);
    return { hit: hit, diagram: null, shown: true };
  });
  const nodeDots = NODES.map((n) => {
    const c = svgEl("circle", { class: n.support ? "node support" : "node", "data-node": n.name, r: String(3 * UNIT) });
    nodeLayer.appendChild(c);
    return c;
  });
  drawing.appendChild(scene);
  drawing.appendChild(overlay);

  function item() { return ITEMS[Math.max(0, $("case").selectedIndex)]; }
  function drawn() { return D.cases[Math.max(0, $("case").selectedIndex)]; }

  function roundNumber(raw) {
    if (!(raw > 0) || !isFinite(raw)) return 1;
    const p = Math.pow(10, Math.floor(Math.log10(raw)));
    const m = raw / p;
    return (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10) * p;
  }

  // The largest displacement drawn of each case, found when first needed.
  const LARGEST = new Map();
  function largestDisplacement(d) {
    if (!LARGEST.has(d)) {
      let largest = 0;
      for (const b of d.bars)
        for (let j = 0; j < b.d.length; ++j) {
          const v = Math.abs(b.d[j]);
          if (v > largest) largest = v;
        }
      LARGEST.set(d, largest);
    }
    return LARGEST.get(d);
  }

  function deformationScale() {
    const d = drawn();
    const largest = d ? largestDisplacement(d) : 0;
    const automatic = largest > 0 ? roundNumber(0.08 * SIZE / largest) : 1;
    return automatic * Math.pow(10, Number($("deformation-size").value));
  }

  // Screen coordinates to a hundredth of a pixel.
  function px(v) { return String(Math.round(v * 100) / 100); }

  function pointsText(points) {
    let s = "";
    for (const p of points) s += px(p[0]) + "," + px(p[1]) + " ";
    return s;
  }

  // The local axis a diagram of quantity q is drawn along, and its sign:
  // shears along their own axis, moments on the side of the fibres they
  // put in tension (My: +z, Mz: -y), N and T across the bar as it is seen.
  function diagramAxis(b, q) {
    const y = b.axes.slice(3, 6), z = b.axes.slice(6, 9);
    if (q === 1) return y;
    if (q === 2 || q === 4) return z;
    if (q === 5) return y.map((v) => -v);
    const sy = onScreen(y), sz = onScreen(z);
    return Math.hypot(sy[0], sy[1]) >= Math.hypot(sz[0], sz[1]) ? y : z;
  }

  function diagramScale(q) {
    const d = drawn();
    let largest = 0;
    if (d)
      d.bars.forEach((b, i) => {
        if (!shownBar[i]) return;
        for (let j = q; j < b.f.length; j += 6) largest = Math.max(largest, Math.abs(b.f[j]));
      });
    return largest > 0 ? 0.06 * SIZE / largest * Math.pow(10, Number($("diagram-size").value)) : 0;
  }

  // Each node's place in the scene, as render last set it.
  let nodeAt = [];

  function memberPath(b) { return "M" + nodeAt[b.a] + " " + nodeAt[b.b]; }

  // The deformed axis of bar i in case d, its displacements times `scale`.
  function deformedPath(d, i, scale) {
    const b = BARS[i], s = d.bars[i], u = s.d;
    const p = NODES[b.a].xyz, q = NODES[b.b].xyz, L = b.length > 0 ? b.length : 1;
    let text = "M";
    for (let j = 0; j < s.dx.length; ++j) {
      const t = s.dx[j] / L;
      text += at(p[0] + t * (q[0] - p[0]) + scale * u[3 * j], p[1] + t * (q[1] - p[1]) + scale * u[3 * j + 1],
        p[2] + t * (q[2] - p[2]) + scale * u[3 * j + 2]) + " ";
    }
    return text;
  }

  // The diagram of quantity q of bar i in case d, its values times k, as
  // polygon points: from the axis out to the values and back.
  function diagramPoints(d, i, q, k) {
    const b = BARS[i], s = d.bars[i], axis = diagramAxis(b, q);
    const p = NODES[b.a].xyz, e = NODES[b.b].xyz, L = b.length > 0 ? b.length : 1;
    const along = (x, v) => {
      const t = x / L;
      return at(p[0] + t * (e[0] - p[0]) + v * axis[0], p[1] + t * (e[1] - p[1]) + v * axis[1],
        p[2] + t * (e[2] - p[2]) + v * axis[2]) + " ";
    };
    let text = along(s.fx[0], 0);
    for (let j = 0; j < s.fx.length; ++j) text += along(s.fx[j], k * s.f[6 * j + q]);
    return text + along(s.fx[s.fx.length - 1], 0);
  }

  function render() {
    FIT = 0.45 * Math.min(W, H) / RADIUS;
    B = basis();
    setProjection();
    drawing.setAttribute("viewBox", "0 0 " + W + " " + H);
    const d = drawn();
    const showDeformed = $("deformed").checked && d;
    const scale = deformationScale();
    $("deformation-scale").textContent = "\u00d7" + fmt(scale);
    const q = $("diagram").value === "" ? -1 : Number($("diagram").value);
    const k = q >= 0 && d ? diagramScale(q) : 0;
    nodeAt = NODES.map((n) => at(n.xyz[0], n.xyz[1], n.xyz[2]));
    let memberText = "", deformedText = "";
    for (let i = 0; i < BARS.length; ++i) {
      const parts = barParts[i];
      if (parts.shown !== shownBar[i]) {
        parts.shown = shownBar[i];
        parts.hit.classList.toggle("hidden", !parts.shown);
      }
      if (!shownBar[i]) {
        if (parts.diagram) parts.diagram.classList.add("hidden");
        continue;
      }
      const member = memberPath(BARS[i]);
      parts.hit.setAttribute("d", member);
      memberText += member;
      if (showDeformed) deformedText += deformedPath(d, i, scale);
      if (k > 0) {
        if (!parts.diagram) {
          parts.diagram = svgEl("polygon", { class: "diagram", "data-diagram": BARS[i].bar });
          diagramLayer.appendChild(parts.diagram);
        }
        parts.diagram.setAttribute("points", diagramPoints(d, i, q, k));
        parts.diagram.classList.remove("hidden");
      } else if (parts.diagram) {
        parts.diagram.classList.add("hidden");
      }
    }
    members.setAttribute("d", memberText);
    deformedShape.setAttribute("d", deformedText);
    showSelection(scale);
    for (let i = 0; i < NODES.length; ++i) {
      const c = nodeDots[i];
      c.classList.toggle("hidden", !shownNode[i]);
      if (!shownNode[i]) continue;
      const [x, y] = nodeAt[i].split(",");
      c.setAttribute("cx", x);
      c.setAttribute("cy", y);
    }
    placeScene();
  }

  // The selected bar drawn again over the others, when it is shown.
  function showSelection(scale) {
    const i = selected && selected.bar !== undefined ? BAR_AT.get(selected.bar) : -1;
    const d = drawn();
    const shown = i >= 0 && shownBar[i];
    selectedMember.setAttribute("d", shown ? memberPath(BARS[i]) : "");
    selectedDeformed.setAttribute("d", shown && d && $("deformed").checked ? deformedPath(d, i, scale) : "");
  }

  // Pan and zoom move the scene as a whole; labels and the axis triad stay
  // their size.
  let dotsFor = 1;  // the zoom the nodes' radius is set for
  function placeScene() {
    scene.setAttribute("transform", "translate(" + view.panX + " " + view.panY + ") scale(" + view.zoom / UNIT + ")");
    if (dotsFor !== view.zoom) {
      dotsFor = view.zoom;
      const r = (3 * UNIT / view.zoom).toFixed(1);
      for (const c of nodeDots) c.setAttribute("r", r);
    }
    drawLabels();
    drawTriad();
  }

  function toScreen(p) { return [view.panX + view.zoom * p[0], view.panY + view.zoom * p[1]]; }

  function drawLabels() {
    labelLayer.replaceChildren();
    if ($("bar-labels").checked)
      BARS.forEach((b, i) => {
        if (!shownBar[i]) return;
        const pa = project(NODES[b.a].xyz), pb = project(NODES[b.b].xyz);
        const p = toScreen([(pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2]);
        const t = svgEl("text", { class: "label", x: p[0].toFixed(1), y: p[1].toFixed(1) });
        t.textContent = b.bar;
        labelLayer.appendChild(t);
      });
    if ($("node-labels").checked)
      NODES.forEach((n, i) => {
        if (!shownNode[i]) return;
        const p = toScreen(project(n.xyz));
        const t = svgEl("text", { class: "label", x: (p[0] + 4).toFixed(1), y: (p[1] - 4).toFixed(1) });
        t.textContent = n.name;
        labelLayer.appendChild(t);
      });
  }

  function drawTriad() {
    triad.replaceChildren();
    const o = [36, H - 36];
    [["X", "#b8321f"], ["Y", "#2f7d32"], ["Z", "#1f5fbf"]].forEach(([name, colour], k) => {
      const e = [0, 0, 0];
      e[k] = 1;
      const s = onScreen(e), f = 26 / FIT;
      const end = [o[0] + s[0] * f, o[1] + s[1] * f];
      triad.appendChild(svgEl("line", { x1: o[0], y1: o[1], x2: end[0].toFixed(1), y2: end[1].toFixed(1), stroke: colour }));
      const t = svgEl("text", { x: (end[0] + 2).toFixed(1), y: (end[1] - 2).toFixed(1), fill: colour });
      t.textContent = name;
      triad.appendChild(t);
    });
  }

  // --- pointing, dragging, zooming ------------------------------------------------

  let drag = null;
  let selected = null;

  function target(e) {
    const t = e.target.closest ? e.target.closest("[data-bar],[data-diagram],[data-node]") : null;
    if (!t) return null;
    if (t.hasAttribute("data-node")) return { node: t.getAttribute("data-node"), element: t };
    const bar = t.getAttribute("data-bar") || t.getAttribute("data-diagram");
    return { bar: bar, element: barParts[BAR_AT.get(bar)].hit };
  }

  drawing.addEventListener("contextmenu", (e) => e.preventDefault());
  drawing.addEventListener("pointerdown", (e) => {
    drag = { x: e.clientX, y: e.clientY, moved: false, pan: e.shiftKey || e.button === 2, on: target(e) };
    drawing.setPointerCapture(e.pointerId);
  });
  drawing.addEventListener("pointermove", (e) => {
    if (!drag) {
      const t = target(e);
      const box = drawing.getBoundingClientRect();
      pointer.setAttribute("x", (e.clientX - box.left + 10).toFixed(0));
      pointer.setAttribute("y", (e.clientY - box.top - 8).toFixed(0));
      pointer.textContent = t ? (t.bar !== undefined ? "bar " + t.bar : "node " + t.node) : "";
      return;
    }
    const dx = e.clientX - drag.x, dy = e.clientY - drag.y;
    if (!drag.moved && Math.hypot(dx, dy) < 4) return;
    drag.moved = true;
    drawing.classList.add("dragging");
    drag.x = e.clientX;
    drag.y = e.clientY;
    if (drag.pan) {
      view.panX += dx;
      view.panY += dy;
      placeScene();
    } else {
      view.yaw -= dx * 0.008;
      view.pitch = Math.max(-Math.PI / 2, Math.min(Math.PI / 2, view.pitch + dy * 0.008));
      render();
    }
  });
  drawing.addEventListener("pointerup", () => {
    if (drag && !drag.moved && drag.on) select(drag.on);
    drag = null;
    drawing.classList.remove("dragging");
  });
  drawing.addEventListener("wheel", (e) => {
    e.preventDefault();
    const box = drawing.getBoundingClientRect();
    const px = e.clientX - box.left, py = e.clientY - box.top;
    const zoom = Math.max(0.1, Math.min(200, view.zoom * Math.exp(-e.deltaY * 0.0015)));
    view.panX = px - (px - view.panX) * zoom / view.zoom;
    view.panY = py - (py - view.panY) * zoom / view.zoom;
    view.zoom = zoom;
    placeScene();
  }, { passive: false });

  function select(t) {
    if (selected) selected.element.classList.remove("selected");
    selected = t;
    t.element.classList.add("selected");
    showSelection(deformationScale());
    showDetails();
  }

  // --- details of a bar or a node -----------------------------------------------

  function table(className, head, rows) {
    const t = el("table", { class: className });
    const tr = el("tr");
    for (const h of head) tr.appendChild(el("th", {}, h));
    t.appendChild(el("thead")).appendChild(tr);
    const body = el("tbody");
    for (const r of rows) body.appendChild(r);
    t.appendChild(body);
    return t;
  }

  function row(name, values) {
    const tr = el("tr");
    tr.appendChild(el("td", { class: "name" }, name));
    for (const v of values) tr.appendChild(typeof v === "string" ? el("td", {}, v) : valueCell(v));
    return tr;
  }

  // A small picture of one quantity along the bar, its extremes marked.
  function miniPlot(xs, vs, title, extreme) {
    const w = 320, h = 70, m = 4;
    const plot = svgEl("svg", { class: "mini", viewBox: "0 0 " + w + " " + h, preserveAspectRatio: "none" });
    const top = Math.max(0, ...vs), bottom = Math.min(0, ...vs);
    const span = top - bottom || 1, x1 = xs[xs.length - 1] || 1;
    const X = (x) => m + (w - 2 * m) * x / x1, Y = (v) => m + (h - 2 * m - 12) * (top - v) / span + 12;
    plot.appendChild(svgEl("line", { x1: X(0), y1: Y(0), x2: X(x1), y2: Y(0), stroke: "#8a93a6" }));
    const points = [[X(0), Y(0)]].concat(xs.map((x, j) => [X(x), Y(vs[j])]), [[X(x1), Y(0)]]);
    plot.appendChild(svgEl("polygon", { points: pointsText(points), fill: "rgba(200,60,40,0.25)", stroke: "#b8321f" }));
    const t = svgEl("text", { x: m, y: 10, "font-size": "10" });
    t.textContent = title + (extreme ? ": largest " + fmt(extreme.max) + " at " + fmt(extreme.at_max) +
      ", smallest " + fmt(extreme.min) + " at " + fmt(extreme.at_min) : "");
    plot.appendChild(t);
    return plot;
  }

  function barDetails(name) {
    const box = $("details");
    const i = BAR_AT.get(name);
    const b = BARS[i], it = item();
    box.appendChild(el("h3", {}, "Bar " + name));
    box.appendChild(el("p", {}, "from node " + NODES[b.a].name + " to node " + NODES[b.b].name +
      ", length " + fmt(b.length) + " " + LENGTH));
    if (!it.valid) {
      box.appendChild(el("p", { class: "invalid" }, "No results in " + it.name + ": " + it.why));
      return;
    }
    const r = own(it.bars, name);
    const f = r.end_forces;
    box.appendChild(el("p", {}, "End forces in local axes, as the nodes exert them on the bar (" + FORCE + ", " + MOMENT + "):"));
    box.appendChild(table("bar-end-forces", [""].concat(FORCES), [
      row("end 1", f.slice(0, 6)), row("end 2", f.slice(6, 12))]));
    box.appendChild(el("p", {}, "Along the span (at: from end 1, " + LENGTH + "):"));
    box.appendChild(table("bar-span", ["", "largest", "at", "smallest", "at", "unit"],
      SPAN_KEYS.map((key, q) => {
        const e = r.span[key];
        return row(key, [e.max, e.at_max, e.min, e.at_min, unitOfQuantity(q)]);
      })));
    const s = drawn().bars[i];
    QUANTITIES.forEach((key, q) => {
      box.appendChild(miniPlot(s.fx, s.fx.map((x, j) => s.f[6 * j + q]), key + " (" + unitOfQuantity(q) + ")", r.span[key]));
    });
    // The deflection in local y and z, from the drawn global one.
    [["uy", 3], ["uz", 6]].forEach(([key, at]) => {
      const values = s.dx.map((x, j) => b.axes[at] * s.d[3 * j] + b.axes[at + 1] * s.d[3 * j + 1] + b.axes[at + 2] * s.d[3 * j + 2]);
      box.appendChild(miniPlot(s.dx, values, key + " (" + LENGTH + ")", r.span[key]));
    });
  }

  function nodeDetails(name) {
    const box = $("details");
    const n = NODES[NODE_AT.get(name)], it = item();
    box.appendChild(el("h3", {}, "Node " + name));
    box.appendChild(el("p", {}, "at (" + n.xyz.map(fmt).join(", ") + ") " + LENGTH));
    if (!it.valid) {
      box.appendChild(el("p", { class: "invalid" }, "No results in " + it.name + ": " + it.why));
      return;
    }
    const d = own(it.nodes, name).displacement;
    box.appendChild(el("p", {}, "Displacements in global axes (" + LENGTH + ", rad):"));
    box.appendChild(table("node-displacements", DISPLACEMENTS, [rowOf(d)]));
    const r = own(it.reactions, name);
    if (r) {
      box.appendChild(el("p", {}, "Reaction, the support's forces on the frame (" + FORCE + ", " + MOMENT + "):"));
      box.appendChild(table("node-reaction", FORCES, [rowOf(r)]));
    } else {
      box.appendChild(el("p", {}, "No support here."));
    }
  }

  function rowOf(values) {
    const tr = el("tr");
    for (const v of values) tr.appendChild(valueCell(v));
    return tr;
  }

  function showDetails() {
    const box = $("details");
    box.replaceChildren();
    if (!selected) {
      box.appendChild(el("p", { class: "placeholder" }, "Click a bar or a node."));
      return;
    }
    if (selected.bar !== undefined) barDetails(selected.bar);
    else nodeDetails(selected.node);
  }

  // --- the tables ----------------------------------------------------------------

  // A table of many rows: its head built as elements, its body as markup of
  // numbers only (a number's text and data-value hold digits, signs, points
  // and exponents, nothing a user wrote), one parse for thousands of cells.
  // The names (user text) are set as text afterwards. In each column of
  // values from `marked` on, the largest positive and the most negative
  // shown value are marked.
  //   rows: [{names: [text...], values: [number...], shown, key: [attribute, text]}]
  function fillTable(t, heads, rows, marked) {
    t.replaceChildren();
    const head = el("thead");
    for (const h of heads) {
      const tr = el("tr");
      for (const cell of h) tr.appendChild(el("th", cell[1] ? { colspan: String(cell[1]) } : {}, cell[0]));
      head.appendChild(tr);
    }
    t.appendChild(head);
    const columns = rows.length ? rows[0].values.length : 0;
    const hi = new Array(columns).fill(-1), lo = new Array(columns).fill(-1);
    const top = new Array(columns).fill(0), bottom = new Array(columns).fill(0);
    rows.forEach((r, i) => {
      if (!r.shown) return;
      r.values.forEach((v, c) => {
        if (c < marked) return;
        if (v > top[c]) top[c] = v, hi[c] = i;
        if (v < bottom[c]) bottom[c] = v, lo[c] = i;
      });
    });
    const markup = rows.map((r, i) => {
      let row = r.shown ? "<tr>" : "<tr class=\"hidden\">";
      for (let k = 0; k < r.names.length; ++k) row += "<td class=\"name\"></td>";
      r.values.forEach((v, c) => {
        const mark = hi[c] === i ? " class=\"max\"" : lo[c] === i ? " class=\"min\"" : "";
        row += typeof v === "number" ? "<td" + mark + " data-value=\"" + String(v) + "\">" + fmt(v) + "</td>" : "<td>\u2013</td>";
      });
      return row + "</tr>";
    });
    const body = el("tbody");
    body.innerHTML = markup.join("");
    rows.forEach((r, i) => {
      const tr = body.rows[i];
      tr.setAttribute(r.key[0], r.key[1]);
      r.names.forEach((name, k) => { tr.cells[k].textContent = name; });
    });
    t.appendChild(body);
  }

  function noResults(t, it) {
    t.replaceChildren();
    const tr = el("tr");
    tr.appendChild(el("td", { class: "invalid" }, "No results in " + it.name + ": " + it.why));
    t.appendChild(el("tbody")).appendChild(tr);
  }

  function showStatus() {
    const it = item();
    const status = $("case-status");
    status.className = it.valid ? "" : "invalid";
    status.textContent = it.valid
      ? (it.factors ? "Combination " + it.name + ": " + it.factors.map((f) => fmt(f.factor) + " \u00d7 " + f.case).join(" + ")
        : "Load case " + it.name) + (it.notes && it.notes.length ? " \u2014 " + it.notes.join("; ") : "")
      : it.name + " is not valid: " + it.why;
  }

  function fillTables() {
    const it = item();
    const tables = [document.querySelector("table.displacements"), document.querySelector("table.reactions"),
      document.querySelector("table.end-forces")];
    if (!it.valid) {
      for (const t of tables) noResults(t, it);
      return;
    }
    const nodeRows = NODES.map((n, i) => {
      const r = own(it.nodes, n.name);
      return { names: [n.name], values: r.xyz.concat(r.displacement), shown: shownNode[i], key: ["data-row-node", n.name] };
    });
    fillTable(tables[0], [[["Node"], ["x"], ["y"], ["z"]].concat(DISPLACEMENTS.map((c) => [c])),
      [[""], [LENGTH], [LENGTH], [LENGTH]].concat(DISPLACEMENTS.map((c, k) => [unitOfDisplacement(k)]))],
      nodeRows, 3);
    const reactionRows = [];
    NODES.forEach((n, i) => {
      const r = own(it.reactions, n.name);
      if (r) reactionRows.push({ names: [n.name], values: r, shown: shownNode[i], key: ["data-row-node", n.name] });
    });
    fillTable(tables[1], [[["Node"]].concat(FORCES.map((c) => [c])), [[""]].concat(FORCES.map((c, k) => [unitOfForce(k)]))],
      reactionRows, 0);
    const barRows = BARS.map((b, i) => ({
      names: [b.bar, NODES[b.a].name + " \u2013 " + NODES[b.b].name], values: own(it.bars, b.bar).end_forces,
      shown: shownBar[i], key: ["data-row-bar", b.bar],
    }));
    const ends = FORCES.map((c) => [c]);
    fillTable(tables[2], [[["Bar"], ["Nodes"], ["end 1", 6], ["end 2", 6]],
      [[""], [""]].concat(ends, ends), [[""], [""]].concat(FORCES.map((c, k) => [unitOfForce(k)]), FORCES.map((c, k) => [unitOfForce(k)]))],
      barRows, 0);
  }

  // --- the envelope -----------------------------------------------------------------

  function boundCell(max, maxBy, min, minBy) {
    const td = el("td", { class: "bound" });
    td.appendChild(el("span", { class: "max", "data-value": String(max) }, fmt(max)));
    td.appendChild(el("span", { class: "by" }, " (" + maxBy + ")"));
    td.appendChild(el("br"));
    td.appendChild(el("span", { class: "min", "data-value": String(min) }, fmt(min)));
    td.appendChild(el("span", { class: "by" }, " (" + minBy + ")"));
    return td;
  }

  function envelopeTable(className, heads, names, of) {
    return table(className, heads, names.map((name) => {
      const tr = el("tr");
      tr.appendChild(el("td", { class: "name" }, name));
      for (const td of of(name)) tr.appendChild(td);
      return tr;
    }));
  }

  function bounds(b, k) { return boundCell(b.max[k], b.max_by[k], b.min[k], b.min_by[k]); }

  function fillEnvelope() {
    const E = R.envelopes, box = $("envelope-tables");
    if (box.childElementCount) return;
    box.appendChild(el("p", { class: "legend" }, "Largest (above) and smallest value over the combinations, with the combination that gives it."));
    box.appendChild(el("h3", {}, "Node displacements"));
    box.appendChild(envelopeTable("envelope-displacements", ["Node"].concat(DISPLACEMENTS), NODES.map((n) => n.name),
      (name) => DISPLACEMENTS.map((c, k) => bounds(own(E.nodes, name).displacement, k))));
    box.appendChild(el("h3", {}, "Reactions"));
    box.appendChild(envelopeTable("envelope-reactions", ["Node"].concat(FORCES),
      NODES.map((n) => n.name).filter((name) => own(E.reactions, name)),
      (name) => FORCES.map((c, k) => bounds(own(E.reactions, name), k))));
    box.appendChild(el("h3", {}, "Bar end forces"));
    box.appendChild(envelopeTable("envelope-end-forces", ["Bar"].concat(FORCES.map((c) => c + " 1"), FORCES.map((c) => c + " 2")),
      BARS.map((b) => b.bar), (name) => FORCES.concat(FORCES).map((c, k) => bounds(own(E.bars, name).end_forces, k))));
    box.appendChild(el("h3", {}, "Within the span"));
    box.appendChild(envelopeTable("envelope-span", ["Bar"].concat(SPAN_KEYS), BARS.map((b) => b.bar),
      (name) => SPAN_KEYS.map((key) => {
        const e = own(E.bars, name).span[key];
        return boundCell(e.max, e.max_by + ", at " + fmt(e.at_max), e.min, e.min_by + ", at " + fmt(e.at_min));
      })));
  }

  // --- wiring -----------------------------------------------------------------------

  // The tables are filled when one of them comes near the view, and before
  // printing: a drawing of 999 bars is then ready without waiting for tens
  // of thousands of cells.
  let tablesShow = null;  // the case and restriction the tables show
  let tablesWanted = false;
  function showTables() {
    const key = $("case").selectedIndex + "|" + $("storey").value + "|" + $("plane").value;
    if (tablesShow === key) return;
    tablesShow = key;
    fillTables();
  }
  const watcher = new IntersectionObserver((entries) => {
    if (!entries.some((e) => e.isIntersecting)) return;
    tablesWanted = true;
    showTables();
  });
  for (const box of document.querySelectorAll(".table-box")) watcher.observe(box);
  window.addEventListener("beforeprint", showTables);

  function refresh() {
    chooseShown();
    render();
    showStatus();
    if (tablesWanted) showTables();
    showDetails();
  }

  $("case").addEventListener("change", refresh);
  $("storey").addEventListener("change", refresh);
  $("plane").addEventListener("change", refresh);
  $("projection").addEventListener("change", () => {
    setPreset($("projection").value);
    render();
  });
  for (const id of ["diagram-size", "deformation-size"]) $(id).addEventListener("input", render);
  for (const id of ["diagram", "deformed"]) $(id).addEventListener("change", render);
  for (const id of ["bar-labels", "node-labels"]) $(id).addEventListener("change", drawLabels);
  $("reset").addEventListener("click", () => {
    setPreset($("projection").value);
    render();
  });
  new ResizeObserver(() => {
    const w = W, h = H;
    measure();
    if (W !== w || H !== h) render();
  }).observe(drawing);
  if (R.envelopes) {
    $("envelope-section").hidden = false;
    $("envelope").addEventListener("toggle", () => { if ($("envelope").open) fillEnvelope(); });
  }

  $("projection").value = presetFor();
  setPreset($("projection").value);
  refresh();
  document.body.setAttribute("data-ready", "1");
})();
