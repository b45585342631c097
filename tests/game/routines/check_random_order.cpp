// Fails on two random draws whose order the language leaves to the compiler: two calls that draw
// from the game's generator as arguments of one call or operands of one operator
// (`spark(either_way(32), between(0, 112))`, `draw(4) + draw(4)`). GCC and Clang evaluate such
// operands in different orders, so the two builds would play different games. Draws separated by
// `;`, `&&`, `||`, `?:`, a declaration's or the comma operator's `,` at statement level, or
// inside a braced list are sequenced and pass.
//
// A draw is a call of the generator's own routines, `call(a_<one of them>)`, or a call of a
// function defined under DIR whose body makes a draw (found again until nothing new turns up).
// Usage: check_random_order DIR...
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Source {
  std::string path, text;  // text: comments and literals blanked, line breaks kept
};

bool ident(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// A macro's name (all capitals): its expansion is not looked into.
bool macro(const std::string& name) {
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// Comments, string and character literals become spaces, so brackets in them do not count.
std::string blank(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') out[i++] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t e = s.find("*/", i + 2);
      e = e == std::string::npos ? s.size() : e + 2;
      for (; i < e; ++i)
        if (s[i] != '\n') out[i] = ' ';
      --i;
    } else if (s[i] == '"' ||
               (s[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
      const char q = s[i];
      for (++i; i < s.size() && s[i] != q; ++i) {
        if (s[i] == '\\') out[i++] = ' ';
        if (i < s.size() && s[i] != '\n') out[i] = ' ';
      }
    }
  }
  return out;
}

// The index just past the bracket that closes the one at `open`, or npos.
size_t closing(const std::string& t, size_t open) {
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i] == '(' || t[i] == '{' || t[i] == '[') ++depth;
    if (t[i] == ')' || t[i] == '}' || t[i] == ']')
      if (--depth == 0) return i + 1;
  }
  return std::string::npos;
}

struct Call {
  size_t start, end;  // the name's first character, just past its closing parenthesis
  std::string name;
};

// The draw calls in t[from, to).
std::vector<Call> draw_calls(const std::string& t, size_t from, size_t to,
                             const std::set<std::string>& draws) {
  std::vector<Call> calls;
  for (size_t i = from; i < to; ++i) {
    if (!ident(t[i]) || (i > 0 && ident(t[i - 1]))) continue;
    size_t e = i;
    while (e < to && ident(t[e])) ++e;
    std::string name = t.substr(i, e - i);
    size_t p = e;
    while (p < to && t[p] == ' ') ++p;
    if (p < to && t[p] == '(') {
      bool draw = draws.count(name) && !(i > 0 && (t[i - 1] == '.' || t[i - 1] == '>'));
      if (name == "call") {  // call(a_randper): the generator's routine by its address
        size_t q = p + 1;
        while (q < to && t[q] == ' ') ++q;
        size_t r = q;
        while (r < to && ident(t[r])) ++r;
        const std::string arg = t.substr(q, r - q);
        draw = arg.rfind("a_", 0) == 0 && draws.count(arg.substr(2));
      }
      const size_t c = closing(t, p);
      if (draw && c != std::string::npos && c <= to) calls.push_back({i, c, name});
    }
    i = e - 1;
  }
  return calls;
}

// Whether the operands a and b (a before b, not nested) are evaluated in an order the language
// fixes.
bool sequenced(const std::string& t, size_t stmt, const Call& a, const Call& b) {
  // The bracket that holds both: the innermost one opened before a and still open at b.
  std::vector<size_t> open;
  for (size_t i = stmt; i < a.start; ++i) {
    if (t[i] == '(' || t[i] == '{' || t[i] == '[') open.push_back(i);
    if ((t[i] == ')' || t[i] == '}' || t[i] == ']') && !open.empty()) open.pop_back();
  }
  std::vector<size_t> inner = open;
  size_t lowest = open.size();
  for (size_t i = a.end; i < b.start; ++i) {
    if (t[i] == '(' || t[i] == '{' || t[i] == '[') inner.push_back(i);
    if ((t[i] == ')' || t[i] == '}' || t[i] == ']') && !inner.empty()) {
      inner.pop_back();
      lowest = std::min(lowest, inner.size());
    }
  }
  // Separators at that level between the two.
  std::string between;
  {
    size_t depth = open.size();
    for (size_t i = a.end; i < b.start; ++i) {
      const char c = t[i];
      if (c == '(' || c == '{' || c == '[')
        ++depth;
      else if (c == ')' || c == '}' || c == ']')
        --depth;
      else if (depth == lowest)
        between += c;
    }
  }
  if (between.find("&&") != std::string::npos || between.find("||") != std::string::npos ||
      between.find('?') != std::string::npos || between.find(':') != std::string::npos)
    return true;
  if (lowest == 0) return between.find(',') != std::string::npos;  // declarators, comma operator
  const size_t holder = open[lowest - 1];
  if (t[holder] == '{') return true;  // a braced list runs left to right
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Source> sources;
  for (int a = 1; a < argc; ++a)
    for (const auto& e : std::filesystem::recursive_directory_iterator(argv[a])) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(e.path());
      std::stringstream ss;
      ss << in.rdbuf();
      sources.push_back({e.path().string(), blank(ss.str())});
    }
  if (sources.empty()) {
    std::fprintf(stderr, "check_random_order: no sources under the folders given\n");
    return 2;
  }
  std::set<std::string> draws{"random", "randu", "randu_of", "srand", "randper", "randu_minimum"};
  // A function whose body draws is a draw: its header at the start of a line, its body to the
  // brace that closes it.
  const std::regex header(
      R"(\n[ \t]*(?:[A-Za-z_][\w:<>,*& ]*[ *&])?([A-Za-z_]\w*)\s*\([^;{}]*\)\s*(?:const\s*)?(?:->\s*[\w:<>]+\s*)?\{)");
  for (bool grew = true; grew;) {
    grew = false;
    for (const Source& s : sources)
      for (auto m = std::sregex_iterator(s.text.begin(), s.text.end(), header);
           m != std::sregex_iterator(); ++m) {
        const std::string name = (*m)[1];
        if (draws.count(name) || macro(name) || name == "if" || name == "for" || name == "while" ||
            name == "switch")
          continue;
        const size_t open = static_cast<size_t>(m->position(0) + m->length(0) - 1);
        const size_t close = closing(s.text, open);
        if (close == std::string::npos) continue;
        if (!draw_calls(s.text, open, close, draws).empty())
          grew = draws.insert(name).second || grew;
      }
  }
  int bad = 0;
  for (const Source& s : sources) {
    const std::string& t = s.text;
    // Statements: from one `;`, `{` or `}` outside parentheses to the next; the condition of an
    // `if`, `while`, `for` or `switch` is one of its own.
    size_t stmt = 0;
    int paren = 0;
    bool condition = false;
    for (size_t i = 0; i <= t.size(); ++i) {
      const char c = i < t.size() ? t[i] : ';';
      if (c == '(' && paren++ == 0) {
        size_t e = i;
        while (e > 0 && t[e - 1] == ' ') --e;
        size_t b = e;
        while (b > 0 && ident(t[b - 1])) --b;
        const std::string word = t.substr(b, e - b);
        condition = word == "if" || word == "while" || word == "for" || word == "switch";
      }
      const bool ends_condition = c == ')' && --paren == 0 && condition;
      if (!ends_condition && (paren > 0 || (c != ';' && c != '{' && c != '}'))) continue;
      const std::vector<Call> calls = draw_calls(t, stmt, i, draws);
      for (size_t k = 0; k + 1 < calls.size(); ++k) {
        const Call& x = calls[k];
        for (size_t j = k + 1; j < calls.size(); ++j) {
          const Call& y = calls[j];
          if (y.start < x.end) continue;  // nested: the inner one is drawn first
          if (sequenced(t, stmt, x, y)) continue;
          const long line = 1 + std::count(t.begin(), t.begin() + static_cast<long>(x.start), '\n');
          std::printf("%s:%ld: two random draws in one expression: %s and %s\n", s.path.c_str(),
                      line, x.name.c_str(), y.name.c_str());
          ++bad;
          k = calls.size();
          break;
        }
      }
      paren = 0;
      stmt = i + 1;
    }
  }
  if (bad) {
    std::printf(
        "%d expression(s) leave the order of their random draws to the compiler: draw into locals "
        "first\n",
        bad);
    return 1;
  }
  std::printf("random draws checked: %zu functions draw, none twice in one expression\n",
              draws.size());
  return 0;
}
