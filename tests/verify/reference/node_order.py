"""Nodes in reverse Cuthill-McKee order, for a small profile."""
from collections import deque


def node_order(names, bars):
    neighbours = {n: set() for n in names}
    for a, b in bars:
        neighbours[a].add(b)
        neighbours[b].add(a)
    index = {n: k for k, n in enumerate(names)}
    seen, order = set(), []
    for start in sorted(names, key=lambda n: (len(neighbours[n]), index[n])):
        if start in seen:
            continue
        seen.add(start)
        queue = deque([start])
        while queue:
            n = queue.popleft()
            order.append(n)
            for m in sorted(neighbours[n] - seen, key=lambda m: (len(neighbours[m]), index[m])):
                seen.add(m)
                queue.append(m)
    return order[::-1]
