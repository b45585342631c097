// Draws the random-order check must refuse (two) and must pass (the rest).
namespace fixture {
unsigned randu_of(unsigned n);
int either_way(int n) { return randu_of(2) == 1 ? n : -n; }
int between(int lo, int hi) { return lo + static_cast<int>(randu_of(static_cast<unsigned>(hi - lo))); }
void spark(int dx, int dy);

void refused() {
  spark(either_way(32), between(0, 112));
  const int sum = between(0, 4) + either_way(2);
  spark(sum, 0);
}

void passed() {
  const int dx = either_way(32), dy = between(0, 112);
  spark(dx, dy);
  if (between(0, 9) > 4 && either_way(1) > 0) spark(0, 0);
  spark(between(0, static_cast<int>(randu_of(4))), 0);
  int table[2] = {between(0, 1), between(2, 3)};
  spark(table[0], table[1]);
}
}  // namespace fixture
