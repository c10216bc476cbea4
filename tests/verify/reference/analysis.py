"""The analysis of every load case of a model, and its combinations, as a
document of the shape of RESULTS.JSON."""
from .bar_stiffness import global_stiffness, local_stiffness, to_global, to_local
from .fixed_end_forces import fixed_end_forces
from .model import ModelError
from .node_order import node_order
from .profile_solver import ProfileMatrix, solve
from .released_ends import Condensed


def released_dofs(bar):
    return [3 + r for r in sorted(bar.released[0])] + [9 + r for r in sorted(bar.released[1])]


def number_unknowns(model, stiffness):
    """{(node, component): unknown} of the free components that some bar
    stiffens, nodes in an order of small profile."""
    stiffened = set()
    for bar, K in zip(model.bars, stiffness):
        for end, node in enumerate(bar.nodes):
            for c in range(6):
                if K[6 * end + c][6 * end + c] != 0.0:
                    stiffened.add((node, c))
    numbers = {}
    for node in node_order(list(model.nodes), [b.nodes for b in model.bars]):
        held = model.held.get(node, [False] * 6)
        for c in range(6):
            if not held[c] and (node, c) in stiffened:
                numbers[(node, c)] = len(numbers)
    return numbers


def bar_unknowns(bar, numbers):
    return [numbers.get((bar.nodes[k // 6], k % 6)) for k in range(12)]


def analyse(model):
    k_local = [local_stiffness(b) for b in model.bars]
    # Fixed-end forces per case and bar; the bars' matrices condensed once
    # per case (the loads on released components are condensed with them).
    q_fixed = [[fixed_end_forces(b, case.member.get(b.number, [])) for b in model.bars]
               for case in model.cases]
    K_global = [global_stiffness(b, k) for b, k in zip(model.bars, k_local)]
    condensed = [[Condensed(K, to_global(b.axes, q[i]), released_dofs(b))
                  for i, (b, K) in enumerate(zip(model.bars, K_global))] for q in q_fixed]
    stiffness = [c.K for c in condensed[0]] if condensed else K_global
    numbers = number_unknowns(model, stiffness)
    n = len(numbers)
    steering = [bar_unknowns(b, numbers) for b in model.bars]

    first = list(range(n))
    for dofs in steering:
        live = [d for d in dofs if d is not None]
        for d in live:
            first[d] = min(first[d], min(live))
    matrix = ProfileMatrix(first)
    for K, dofs in zip(stiffness, steering):
        for i in range(12):
            for j in range(i + 1):
                if dofs[i] is not None and dofs[j] is not None and K[i][j] != 0.0:
                    if dofs[i] == dofs[j] and i != j:
                        matrix.add(dofs[i], dofs[j], 2 * K[i][j])
                    else:
                        matrix.add(dofs[i], dofs[j], K[i][j])

    loads = []
    for case, bars_cond in zip(model.cases, condensed):
        f = [0.0] * n
        for node, values in case.nodal.items():
            for c in range(6):
                if (node, c) in numbers:
                    f[numbers[(node, c)]] += values[c]
                elif values[c] != 0.0 and not model.held.get(node, [False] * 6)[c]:
                    raise ModelError(f"node {node}: a load on component {c + 1}, which nothing resists")
        for cb, dofs in zip(bars_cond, steering):
            for i in range(12):
                if dofs[i] is not None:
                    f[dofs[i]] -= cb.F[i]
        loads.append(f)
    try:
        solutions = solve(matrix, loads) if n else [[] for _ in loads]
    except ArithmeticError as e:
        raise ModelError(str(e)) from None

    cases = []
    for case, u, q, bars_cond in zip(model.cases, solutions, q_fixed, condensed):
        cases.append(case_results(model, case, numbers, u, k_local, q, bars_cond, steering))
    return {"units": dict(model.units), "load_cases": cases,
            "combinations": [combine(name, factors, cases) for name, factors in model.combinations]}


def case_results(model, case, numbers, u, k_local, q_fixed, bars_cond, steering):
    nodes = {}
    for name, xyz in model.nodes.items():
        nodes[name] = {"xyz": list(xyz),
                       "displacement": [u[numbers[(name, c)]] if (name, c) in numbers else 0.0
                                        for c in range(6)]}
    bars, pushed = {}, {name: [0.0] * 6 for name in model.nodes}
    for bar, k, q, cb, dofs in zip(model.bars, k_local, q_fixed, bars_cond, steering):
        ue = cb.recover([u[d] if d is not None else 0.0 for d in dofs])
        ul = to_local(bar.axes, ue)
        f = [sum(k[i][j] * ul[j] for j in range(12)) + q[i] for i in range(12)]
        bars[str(bar.number)] = {"nodes": list(bar.nodes), "end_forces": f}
        g = to_global(bar.axes, f)
        for end, node in enumerate(bar.nodes):
            for c in range(6):
                pushed[node][c] += g[6 * end + c]
    reactions = {}
    for name in model.nodes:
        held = model.held.get(name, [False] * 6)
        if any(held):
            load = case.nodal.get(name, [0.0] * 6)
            reactions[name] = [pushed[name][c] - load[c] if held[c] else 0.0 for c in range(6)]
    return {"name": case.name, "nodes": nodes, "bars": bars, "reactions": reactions}


def combine(name, factors, cases):
    by_name = {c["name"]: c for c in cases}
    out = {"name": name, "nodes": {}, "bars": {}, "reactions": {}}
    first = by_name[factors[0][0]]
    for n, v in first["nodes"].items():
        out["nodes"][n] = {"xyz": v["xyz"], "displacement": [0.0] * 6}
    for b, v in first["bars"].items():
        out["bars"][b] = {"nodes": v["nodes"], "end_forces": [0.0] * 12}
    for n in first["reactions"]:
        out["reactions"][n] = [0.0] * 6
    for case_name, factor in factors:
        c = by_name[case_name]
        for n, v in c["nodes"].items():
            out["nodes"][n]["displacement"] = [a + factor * b for a, b in
                                               zip(out["nodes"][n]["displacement"], v["displacement"])]
        for b, v in c["bars"].items():
            out["bars"][b]["end_forces"] = [a + factor * x for a, x in
                                            zip(out["bars"][b]["end_forces"], v["end_forces"])]
        for n, v in c["reactions"].items():
            out["reactions"][n] = [a + factor * x for a, x in zip(out["reactions"][n], v)]
    return out
