#!/usr/bin/env python3
"""Writes data/BlockDaily.h: the 35 pre-filled daily boards of the block puzzle.

Boards 0 and 3 are fixed; the others are drawn from a fixed seed, mirrored left to right, and
kept only when they obey the board rules: values 0 to 3, 6 to 28 numbered blocks whose sum is
24 to 68, 10 to 35 occupied cells, no full row, column or box, and a free 5 by 5 square (so every
piece fits on the fresh board). Run from the repository root; the output is reproducible.
With --check FILE it writes nothing and fails when FILE differs from what it would write.
"""
import random
import sys

BOARD0_TOP_FIRST = [
    "0 3 0 0 0 0 0 3 0", "0 3 0 0 0 0 0 3 0", "0 0 0 0 0 0 0 0 0",
    "0 0 0 0 2 0 0 0 0", "0 0 0 2 2 2 0 0 0", "0 0 0 0 2 0 0 0 0",
    "0 0 0 0 0 0 0 0 0", "0 3 0 0 0 0 0 3 0", "0 3 0 0 0 0 0 3 0"]
BOARD3_TOP_FIRST = [
    "3 3 0 0 0 0 0 3 3", "0 0 0 0 0 0 0 0 0", "0 0 0 1 0 1 0 0 0",
    "2 2 0 1 0 1 0 2 2", "0 0 0 1 1 1 0 0 0", "2 2 0 1 0 1 0 2 2",
    "0 0 0 1 0 1 0 0 0", "0 0 0 0 0 0 0 0 0", "3 3 0 0 0 0 0 3 3"]


def from_top_first(rows):
    grid = [[int(v) for v in line.split()] for line in rows]  # grid[8 - row][column]
    return [grid[8 - row][col] for col in range(9) for row in range(9)]


def full_line(b):
    for i in range(9):
        if all(b[i * 9 + r] for r in range(9)) or all(b[c * 9 + i] for c in range(9)):
            return True
    for bc in range(3):
        for br in range(3):
            if all(b[(bc * 3 + c) * 9 + br * 3 + r] for c in range(3) for r in range(3)):
                return True
    return False


def has_free_square(b):
    return any(all(b[(c0 + c) * 9 + r0 + r] == 0 for c in range(5) for r in range(5))
               for c0 in range(5) for r0 in range(5))


def sound(b):
    numbered = [v for v in b if v >= 2]
    occupied = sum(1 for v in b if v)
    return (6 <= len(numbered) <= 28 and 24 <= sum(numbered) <= 68 and 10 <= occupied <= 35
            and not full_line(b) and has_free_square(b))


def draw_board(rng):
    b = [0] * 81
    for col in range(5):
        for row in range(9):
            x = rng.random()
            v = 0 if x < 0.72 else 1 if x < 0.80 else 2 if x < 0.91 else 3
            b[col * 9 + row] = v
            b[(8 - col) * 9 + row] = v
    return b


def main():
    rng = random.Random(20260101)
    boards = {0: from_top_first(BOARD0_TOP_FIRST), 3: from_top_first(BOARD3_TOP_FIRST)}
    seen = {tuple(v) for v in boards.values()}
    for b in range(35):
        while b not in boards:
            cand = draw_board(rng)
            if sound(cand) and tuple(cand) not in seen:
                boards[b] = cand
                seen.add(tuple(cand))
    out = ["#pragma once",
           "// The daily boards of the block puzzle, written by tools/block_levels/make_daily_boards.py.",
           "// Board b's value for a cell is at column * 9 + row (row 0 at the bottom): 0 empty,",
           "// 1 plain block, 2 or 3 a numbered block. Boards 35 to 49 are unused and all zero.",
           "", "#include <cstdint>", "", "namespace block {", "",
           "inline constexpr int kDayBoardCount = 35;", "",
           "// clang-format off", "inline constexpr int32_t kDayType[50][81] = {"]
    for b in range(35):
        vals = boards[b]
        cols = ["      " + ", ".join(str(v) for v in vals[c * 9:(c + 1) * 9]) + "," for c in range(9)]
        out.append("    {  // board %d" % b)
        out.extend(cols)
        out.append("    },")
    out.append("    // boards 35 to 49: unused")
    out.append("};")
    out.append("// clang-format on")
    out.append("")
    out.append("}  // namespace block")
    text = "\n".join(out) + "\n"
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2]) as f:
            if f.read() != text:
                sys.exit("%s is not what the generator writes: run it again" % sys.argv[2])
        return
    with open("data/BlockDaily.h", "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
