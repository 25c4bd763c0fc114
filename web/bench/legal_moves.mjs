// A side's legal moves, read from the board's cell words (空き, 黒 or 白, in the cells' order):
// the benches' own small rules, enough to pick moves. It uses nothing from outside itself, so
// that the soak can hand it to the page.
export function legalMoves(cells, colour) {
  const STEPS = [[-1, -1], [0, -1], [1, -1], [-1, 0], [1, 0], [-1, 1], [0, 1], [1, 1]];
  const at = (c, r) => (c < 1 || c > 8 || r < 1 || r > 8 ? null : cells[(r - 1) * 8 + c - 1]);
  const other = colour === '黒' ? '白' : '黒';
  const moves = [];
  for (let r = 1; r <= 8; ++r) {
    for (let c = 1; c <= 8; ++c) {
      if (at(c, r) !== '空き') continue;
      const encloses = STEPS.some(([dc, dr]) => {
        let k = 1;
        while (at(c + k * dc, r + k * dr) === other) ++k;
        return k > 1 && at(c + k * dc, r + k * dr) === colour;
      });
      if (encloses) moves.push([c, r]);
    }
  }
  return moves;
}
