#include "process.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace program_test {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

std::vector<std::string> merged_environment(const std::vector<std::string>& env) {
  auto name_of = [](const std::string& kv) { return kv.substr(0, kv.find('=')); };
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    bool replaced = false;
    for (const auto& mine : env) replaced = replaced || name_of(kv) == name_of(mine);
    if (!replaced) out.push_back(kv);
  }
  for (const auto& mine : env)
    if (mine.find('=') != std::string::npos) out.push_back(mine);
  return out;
}

// The path local socket `inode` is bound to, asked of the kernel for that one socket: "" for an
// abstract or unbound one; none when the kernel told nothing of it (no local socket of that
// inode, or a kernel without the local sockets' diagnostics). The system's table of local sockets
// (/proc/net/unix) is no way to ask where this one answers: it is written a page at a time, and
// while other programs make and close sockets a line can slip between two pages and be missed.
std::optional<std::string> local_socket_path(unsigned long inode) {
  const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return std::nullopt;
  struct {
    nlmsghdr head;
    unix_diag_req req;
  } ask{};
  ask.head.nlmsg_len = sizeof ask;
  ask.head.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  ask.head.nlmsg_flags = NLM_F_REQUEST;
  ask.req.sdiag_family = AF_UNIX;
  ask.req.udiag_states = ~0u;
  ask.req.udiag_ino = static_cast<__u32>(inode);
  ask.req.udiag_show = UDIAG_SHOW_NAME;
  ask.req.udiag_cookie[0] = ask.req.udiag_cookie[1] = ~0u;  // any socket of that inode
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  std::optional<std::string> path;
  alignas(nlmsghdr) char answer[8192];
  ssize_t n = -1;
  if (::sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
      static_cast<ssize_t>(sizeof ask))
    while ((n = ::recv(fd, answer, sizeof answer, 0)) < 0 && errno == EINTR) {}
  ::close(fd);
  // The first message answers: the socket's own, or an error (no such local socket).
  const auto* h = reinterpret_cast<const nlmsghdr*>(answer);
  if (n < static_cast<ssize_t>(NLMSG_LENGTH(sizeof(unix_diag_msg))) ||
      h->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg)) ||
      h->nlmsg_len > static_cast<std::size_t>(n) || h->nlmsg_type != SOCK_DIAG_BY_FAMILY)
    return path;
  const auto* m = static_cast<const unix_diag_msg*>(NLMSG_DATA(h));
  path.emplace();
  int attrs = static_cast<int>(h->nlmsg_len - NLMSG_LENGTH(sizeof *m));
  for (auto* a = reinterpret_cast<const rtattr*>(m + 1); RTA_OK(a, attrs); a = RTA_NEXT(a, attrs))
    if (a->rta_type == UNIX_DIAG_NAME && RTA_PAYLOAD(a) > 0) {
      // An abstract name begins with a zero byte.
      const char* name = static_cast<const char*>(RTA_DATA(a));
      if (name[0] == '/') path->assign(name, strnlen(name, RTA_PAYLOAD(a)));
    }
  return path;
}

// Whether the kernel answers for a local socket: asked once of one of the test's own.
bool kernel_tells_local_sockets() {
  static const bool tells = [] {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
    struct stat st {};
    const bool told =
        ::fstat(pair[0], &st) == 0 && local_socket_path(static_cast<unsigned long>(st.st_ino));
    ::close(pair[0]);
    ::close(pair[1]);
    return told;
  }();
  return tells;
}

// The bound paths of the local sockets among `held`, read from the system's table: where the
// kernel does not answer for one socket at a time.
std::map<unsigned long, std::string> local_socket_paths_from_table(
    const std::set<unsigned long>& held) {
  std::map<unsigned long, std::string> paths;
  std::ifstream table("/proc/net/unix");
  std::string line;
  std::getline(table, line);  // the column names
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string num, refs, protocol, flags, type, state, path;
    unsigned long inode = 0;
    fields >> num >> refs >> protocol >> flags >> type >> state >> inode >> path;
    if (held.count(inode) && !path.empty() && path[0] == '/') paths[inode] = path;
  }
  return paths;
}

}  // namespace

// The descriptors it holds, each asked of the kernel (or looked up in the system's table).
std::vector<std::pair<std::filesystem::path, ino_t>> listening_socket_files(pid_t pid) {
  std::set<unsigned long> held;
  std::error_code ec;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& fd : std::filesystem::directory_iterator(fds, ec)) {
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    if (!ec && target.rfind("socket:[", 0) == 0) held.insert(std::stoul(target.substr(8)));
  }
  std::map<unsigned long, std::string> paths;
  if (kernel_tells_local_sockets()) {
    for (const unsigned long inode : held)
      if (const std::optional<std::string> path = local_socket_path(inode); path && !path->empty())
        paths[inode] = *path;
  } else {
    paths = local_socket_paths_from_table(held);
  }
  std::vector<std::pair<std::filesystem::path, ino_t>> out;
  for (const auto& [inode, path] : paths) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) out.emplace_back(path, st.st_ino);
  }
  return out;
}

bool Child::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  const std::filesystem::path& dir, int out_fd, int err_fd, int keep_fd) {
  stop();
  // Everything the child needs is made before the fork: after it only plain system calls.
  std::vector<std::string> args = argv, envs = merged_environment(env);
  std::vector<char*> cargv, cenv;
  for (auto& a : args) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : envs) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  const std::string where = dir.string();
  const pid_t parent = ::getpid();
  int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(null_fd);
    return false;
  }
  if (pid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(null_fd, 0);
    ::dup2(out_fd >= 0 ? out_fd : null_fd, 1);
    ::dup2(err_fd >= 0 ? err_fd : null_fd, 2);
    if (keep_fd >= 0) ::fcntl(keep_fd, F_SETFD, 0);
    if (::chdir(where.c_str()) != 0) ::_exit(127);
    ::execvpe(cargv[0], cargv.data(), cenv.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // also here, so the group exists before any kill below
  ::close(null_fd);
  pid_ = pid;
  return true;
}

bool Child::wait(int* status, double* cpu_s) {
  if (pid_ <= 0) return false;
  rusage use{};
  int st = 0;
  while (::wait4(pid_, &st, 0, &use) < 0 && errno == EINTR) {}
  // Whatever the process left behind in its group goes too.
  ::kill(-pid_, SIGKILL);
  pid_ = -1;
  if (status) *status = st;
  if (cpu_s) *cpu_s = seconds(use.ru_utime) + seconds(use.ru_stime);
  return true;
}

bool Child::end(double grace_s) {
  if (pid_ <= 0) return true;
  ::kill(-pid_, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(grace_s));
  for (;;) {
    int st = 0;
    const pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == pid_ || (r < 0 && errno != EINTR)) {
      ::kill(-pid_, SIGKILL);  // what it left behind in its group
      pid_ = -1;
      return r == pid_;
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  stop();
  return false;
}

void Child::stop() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  wait(nullptr, nullptr);
}

Outcome run(const Launch& r) {
  Outcome o;
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return o;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]), ::close(out[1]);
    return o;
  }
  Child child;
  const auto begin = Clock::now();
  o.started = child.start(r.argv, r.env, r.dir, out[1], err[1]);
  ::close(out[1]);
  ::close(err[1]);
  if (!o.started) {
    ::close(out[0]), ::close(err[0]);
    return o;
  }
  const auto deadline = begin + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(r.timeout_s));
  bool watching = static_cast<bool>(r.watch);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_fds = 2;
  while (open_fds > 0) {
    if (Clock::now() > deadline) {
      o.timed_out = true;
      child.stop();
      break;
    }
    if (watching && r.watch(child.pid(), o)) watching = false;
    if (::poll(fds, 2, 100) <= 0) continue;
    for (pollfd& f : fds) {
      if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = ::read(f.fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(f.fd);
        f.fd = -1;
        --open_fds;
        continue;
      }
      (&f == &fds[0] ? o.out : o.err).append(buf, static_cast<std::size_t>(n));
    }
  }
  for (pollfd& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  if (child.wait(&status, &o.cpu_s)) {
    if (WIFEXITED(status))
      o.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      o.exit_code = 128 + WTERMSIG(status);
  }
  o.wall_s = std::chrono::duration<double>(Clock::now() - begin).count();
  return o;
}

Xvfb::Xvfb(double timeout_s, double end_grace_s) : end_grace_s_(end_grace_s) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  // -noreset: by default the server resets whenever its last client leaves, and a client that
  // connects meanwhile is dropped. The tests' own short look-ups, or SDL's probe before it opens
  // the display for good, are such last clients: under load the program then could not open its
  // display.
  const bool started = server_.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                      "1024x768x24", "-nolisten", "tcp", "-noreset"},
                                     {}, ".", -1, -1, fds[1]);
  ::close(fds[1]);
  if (!started) {
    ::close(fds[0]);
    return;
  }
  // The server writes its display number once it accepts connections.
  std::string number;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(timeout_s));
  pollfd p{fds[0], POLLIN, 0};
  while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[32];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    server_.stop();
    return;
  }
  display_ = ":" + number.substr(0, number.find('\n'));
  sockets_ = listening_socket_files(server_.pid());
}

Xvfb::~Xvfb() {
  if (server_.end(end_grace_s_)) return;
  // Killed, the server left its socket: removed unless another server has made its own there
  // since.
  for (const auto& [path, inode] : sockets_) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == inode)
      ::unlink(path.c_str());
  }
}

std::vector<std::string> lines_of(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

}  // namespace program_test
