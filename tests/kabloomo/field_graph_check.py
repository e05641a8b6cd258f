#!/usr/bin/env python3
"""Checks MatchAndPop and DropUnattached against networkx on random fields.

The graph is built from the eggs' positions and the six neighbour offsets of
the hexagonal grid alone, not from the game's own links: the landed egg's
group is its same-coloured component without the hidden row (which neither
joins nor carries a group), popped when it has three or more eggs; what
drops is every attached egg the hidden row no longer reaches.
Usage: field_graph_check.py PROGRAM [CASES] [SEED]
"""
import json
import subprocess
import sys

import networkx as nx

OFFSETS = [(-896, -1536), (896, -1536), (1792, 0), (896, 1536), (-896, 1536), (-1792, 0)]
ATTACHED, HIDDEN = 2, 4


def field_graph(eggs):
    graph = nx.Graph()
    at = {}
    for slot, x, y, colour, state in eggs:
        graph.add_node(slot, colour=colour, state=state)
        at[(x, y)] = slot
    for slot, x, y, _, _ in eggs:
        for dx, dy in OFFSETS:
            other = at.get((x + dx, y + dy))
            if other is not None:
                graph.add_edge(slot, other)
    return graph


def expected(case):
    graph = field_graph(case["eggs"])
    shot = case["shot"]
    colour = graph.nodes[shot]["colour"]
    same = graph.subgraph(n for n, d in graph.nodes(data=True) if d["state"] != HIDDEN and d["colour"] == colour)
    group = nx.node_connected_component(same, shot)
    popped = sorted(group) if len(group) >= 3 else []
    graph.remove_nodes_from(popped)
    hidden = [n for n, d in graph.nodes(data=True) if d["state"] == HIDDEN]
    held = set(hidden)
    for h in hidden:
        held |= nx.node_connected_component(graph, h)
    dropped = sorted(n for n, d in graph.nodes(data=True) if d["state"] == ATTACHED and n not in held)
    return len(group), popped, dropped


def main():
    program = sys.argv[1]
    cases = sys.argv[2] if len(sys.argv) > 2 else "3000"
    seed = sys.argv[3] if len(sys.argv) > 3 else "24"
    out = subprocess.run([program, cases, seed], check=True, capture_output=True, text=True).stdout
    failures = checked = 0
    for number, line in enumerate(out.splitlines()):
        case = json.loads(line)
        n, popped, dropped = expected(case)
        got = (case["n"], case["popped"], case["dropped"], case["count"])
        if got != (n, popped, dropped, len(dropped)):
            failures += 1
            if failures <= 5:
                print(f"case {number} (seed {seed}): expected n={n} popped={popped} dropped={dropped}, got {got}")
        checked += 1
    print(f"{checked} fields checked with seed {seed}, {failures} differ")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
