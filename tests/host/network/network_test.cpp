// Two machines in one process over the in-process link: set-up, the seed exchange, lock step
// under loss, reordering and duplication, and what a session takes from whom.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content/streak_content.h"
#include "game/kernel/random.h"
#include "host/input/input.h"
#include "host/input/network_pads.h"
#include "host/machine/machine.h"
#include "host/menus/menus.h"
#include "host/network/network.h"
#include "host/startup/pacing.h"
#include "host/startup/winmain.h"
#include "platform/backend/clock.h"
#include "platform/dplay/transport.h"
#include "platform/win32/headless.h"
#include "platform/win32/script.h"
#include "platform/win32/win32.h"
#include "tests/platform/dplay/free_port.h"

namespace {

namespace net = vz::network;
namespace dp = vz::platform::dplay;
namespace hl = vz::platform::win32::headless;
using vz::u32;
using vz::u8;

constexpr win32::GUID kLinkProvider = {{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}};
constexpr std::uint16_t kLinkPort = 4000;

// The game's sessions that admit players (with `flags` 0: every one), as `dp` finds them at its
// host address.
std::vector<win32::DPSESSIONDESC> open_sessions(
    win32::IDirectPlay* dp, std::uint32_t flags = win32::DPENUMSESSIONS_AVAILABLE) {
  win32::DPSESSIONDESC d;
  d.guidApplication = net::kApplicationId;
  std::vector<win32::DPSESSIONDESC> found;
  dp->EnumSessions(
      d, 200,
      [](const win32::DPSESSIONDESC& s, void* c) {
        static_cast<std::vector<win32::DPSESSIONDESC>*>(c)->push_back(s);
        return true;
      },
      &found, flags);
  return found;
}

class Network : public ::testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    hl::set_echo(false);
    vz::machine_boot();
    vz::shell::reset_host_state();
    vz::input::reset_input();
    net::reset_network();
    vz::menus::RegisterResources();
    dp::register_provider(
        kLinkProvider, "In-process Link", [this] { return link.make_endpoint(endpoint_ip); },
        kLinkPort);
    host = net::new_machine();
    joiner = net::new_machine();
  }
  void TearDown() override {
    net::delete_machine(host);
    net::delete_machine(joiner);
    net::reset_network();
    dp::reset_providers();
    vz::input::reset_input();
  }

  // Runs `f` as machine `m`.
  template <class F>
  auto as(net::Machine* m, F f) {
    net::swap_machine(m);
    struct Back {
      net::Machine* m;
      ~Back() { net::swap_machine(m); }
    } back{m};
    return f();
  }

  // The host machine opens a session and waits in it (with the session object it has, if any).
  void open_host_session(const win32::GUID& provider = kLinkProvider) {
    as(host, [&] {
      if (!net::lpIDC) {
        ASSERT_EQ(win32::DirectPlayCreate(provider, &net::lpIDC, nullptr), win32::DP_OK);
      }
      win32::DPSESSIONDESC d;
      d.guidApplication = net::kApplicationId;
      d.dwMaxPlayers = net::kMaxPlayers;
      d.sessionName = "VZQuenary_host";
      ASSERT_EQ(net::lpIDC->Open(d, win32::DPOPEN_CREATESESSION), win32::DP_OK);
      ASSERT_EQ(net::lpIDC->CreatePlayer(&net::dcoID, "Player", "VZQuen Player", nullptr),
                win32::DP_OK);
      vz::input::IsHost = 1;
      vz::shell::state().bNetWorkGame = 1;
    });
  }

  // The joiner finds the host's session and joins it; its start message is not sent yet.
  void join_session() {
    as(joiner, [&] {
      ASSERT_EQ(win32::DirectPlayCreate(kLinkProvider, &net::lpIDC, nullptr), win32::DP_OK);
      auto found = open_sessions(net::lpIDC);
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].sessionName, "VZQuenary_host");
      ASSERT_EQ(net::lpIDC->Open(found[0], win32::DPOPEN_OPENSESSION), win32::DP_OK);
      ASSERT_EQ(net::lpIDC->CreatePlayer(&net::dcoID, "Player", "VZQuen Player", nullptr),
                win32::DP_OK);
      net::lpIDC->EnumPlayers(
          [](win32::DPID id, const char*, void*) {
            if (id != net::dcoID) net::RemotePlayer = id;
            return true;
          },
          nullptr);
      vz::input::IsHost = 0;
      vz::shell::state().bNetWorkGame = 1;
      vz::SetRand(0x12345678);
      vz::SetRand2(0x9ABCDEF0);
    });
  }

  // Sets the two machines up: the host opens a session, the joiner finds it, joins and sends
  // its start message, which the host waits for. With `lose_start` the first start message is
  // lost and the game has drawn random numbers before the joiner sends it again.
  void connect(bool lose_start = false, bool host_open = false) {
    if (!host_open) open_host_session();
    join_session();
    as(joiner, [&] {
      net::SendGameMessage(net::kStartSeed, 0);
      net::start_lock_step();
    });
    if (lose_start) {
      as(host, [&] { ASSERT_NE(take_a_word(), 0u); });
      as(joiner, [&] {
        vz::SetRand(0x0BADBAD0);
        vz::SetRand2(0x0BADBAD1);
        vz::platform::clock::fake::advance(net::kRepeatRequestMs + 1);
        EXPECT_EQ(net::ReceiveGameMessages(), 0);  // nothing from the host: the start goes again
      });
    }
    as(host, [&] {
      int got = 0;
      for (int i = 0; i < 100 && !got; ++i) got = net::ReceiveGameMessages();
      ASSERT_EQ(got, 1);
      net::start_lock_step();
    });
  }

  // The next word waiting for the machine being run, taken off the wire unread; its sender, 0
  // when none came.
  static win32::DPID take_a_word() {
    u8 word[256];
    win32::DPID from = 0, to = 0;
    for (int tries = 0; tries < 100; ++tries) {
      u32 size = sizeof word;
      if (net::lpIDC->Receive(&from, &to, win32::DPRECEIVE_ALL, word, &size) == win32::DP_OK)
        return from;
    }
    return 0;
  }

  // One frame of lock step: each machine reads its pad and both wait until they have the other's.
  void play_frame(u32 host_pad, u32 joiner_pad) {
    for (auto [m, pad] : {std::pair{host, host_pad}, std::pair{joiner, joiner_pad}})
      as(m, [&, pad = pad] {
        vz::input::set_scripted_pads({pad});
        vz::input::PadRead();
      });
    bool done[2] = {false, false};
    for (int rounds = 0; !(done[0] && done[1]); ++rounds) {
      ASSERT_LT(rounds, 20000) << "the frame stalled";
      vz::platform::clock::fake::advance(1);
      for (int i = 0; i < 2; ++i)
        if (!done[i])
          done[i] = as(i ? joiner : host, [] { return net::ReceiveGameMessages(); }) != 0;
    }
    for (auto* m : {host, joiner})
      as(m, [&] { EXPECT_EQ(vz::input::PackInput(), host_pad | joiner_pad << 16); });
  }

  // A stranger on its own address: the next transport made is there.
  using Object = std::unique_ptr<win32::IDirectPlay, void (*)(win32::IDirectPlay*)>;
  Object stranger_joins(std::uint32_t ip, win32::HRESULT* result, win32::DPID* player = nullptr) {
    endpoint_ip = ip;
    win32::IDirectPlay* o = nullptr;
    EXPECT_EQ(win32::DirectPlayCreate(kLinkProvider, &o, nullptr), win32::DP_OK);
    Object held(o, [](win32::IDirectPlay* p) { p->Release(); });
    auto found = open_sessions(o);
    *result = win32::DPERR_NOSESSIONS;
    if (found.size() == 1) *result = o->Open(found[0], win32::DPOPEN_OPENSESSION);
    win32::DPID id = 0;
    if (*result == win32::DP_OK) *result = o->CreatePlayer(&id, "Player", "VZQuen Player", nullptr);
    if (player) *player = id;
    endpoint_ip = kHere;
    return held;
  }
  // A stranger's player `id` says a word now (a pad frame).
  static void speak(win32::IDirectPlay* o, win32::DPID id) {
    const u8 frame[net::kPadFrameSize] = {net::kPadFrame, 1};
    EXPECT_EQ(o->Send(id, win32::DPID_ALLPLAYERS, 0, frame, sizeof frame), win32::DP_OK);
  }
  // Whether a stranger learns that the session ended for it.
  static bool put_out(win32::IDirectPlay* o) {
    char buf[16];
    win32::DPID from = 0, to = 0;
    win32::HRESULT r = win32::DPERR_NOMESSAGES;
    for (int i = 0; i < 20 && r != win32::DPERR_NOCONNECTION; ++i) {
      u32 size = sizeof buf;
      r = o->Receive(&from, &to, win32::DPRECEIVE_ALL, buf, &size);
    }
    return r == win32::DPERR_NOCONNECTION;
  }

  static constexpr std::uint32_t kHere = 0x7F000001;  // both machines
  std::uint32_t endpoint_ip = kHere;
  dp::Link link{12345};
  net::Machine* host = nullptr;
  net::Machine* joiner = nullptr;
};

// Each machine's game state in the tests that compare states: a running mix of the words its
// game saw (the two machines share one game memory here).
vz::u64 toy_state[2];
vz::u64 toy_hash() { return toy_state[vz::input::IsHost ? 1 : 0]; }

std::vector<std::string> box_texts() {
  std::vector<std::string> texts;
  for (const auto& b : hl::message_boxes()) texts.push_back(b.text);
  return texts;
}

TEST_F(Network, MessagesAreReadOnlyAtTheExactSizeOfAKnownType) {
  struct Case {
    std::vector<u8> bytes;
    bool ok;
    net::GameMessage m;
  };
  const Case cases[] = {
      {{0x11, 1, 0, 0, 0, 0x80, 0, 0, 0}, true, {0x11, 1, 0x80, 0}},
      {{0x11, 1, 0, 0, 0, 0x80, 0, 0}, false, {}},
      {{0x11, 1, 0, 0, 0, 0x80, 0, 0, 0, 0}, false, {}},
      {{0x22, 5, 0, 0, 0, 1, 2, 3, 4, 0xFF, 0, 0, 0x80}, true, {0x22, 5, 0x04030201, 0x800000FF}},
      {{0x22, 5, 0, 0, 0, 1, 2, 3, 4, 0xFF, 0, 0}, false, {}},
      {{0x33, 0x10, 0x27, 0, 0}, true, {0x33, 10000, 0, 0}},
      {{0x33, 0x10, 0x27, 0}, false, {}},
      {{0x22, 5, 0, 0, 0, 1, 2, 3, 4, 0xFF, 0, 0, 0x80, 8, 7, 6, 5, 4, 3, 2, 1},
       true,
       {0x22, 5, 0x04030201, 0x800000FF}},
      {{0x22, 5, 0, 0, 0, 1, 2, 3, 4, 0xFF, 0, 0, 0x80, 8, 7, 6, 5, 4, 3, 2}, false, {}},
      {{0x44, 0, 0, 0, 0}, false, {}},
      {{0x55, 0x15, 0, 0, 0}, true, {0x55, 21, 0, 0}},
      {{0x55, 0x15, 0, 0}, false, {}},
      {{0x66, 0, 0, 0, 0}, false, {}},
      {{}, false, {}},
  };
  for (const Case& c : cases) {
    net::GameMessage m;
    bool ok = net::parse_game_message(c.bytes.data(), static_cast<u32>(c.bytes.size()), &m);
    if (ok && c.bytes.size() == 21) {
      EXPECT_TRUE(m.has_identity);
      EXPECT_EQ(m.identity, 0x0102030405060708u);
    }
    EXPECT_EQ(ok, c.ok) << "case of " << c.bytes.size() << " bytes, type "
                        << (c.bytes.empty() ? 0 : c.bytes[0]);
    if (ok && c.ok) {
      EXPECT_EQ(m.type, c.m.type);
      EXPECT_EQ(m.a, c.m.a);
      EXPECT_EQ(m.b, c.m.b);
      EXPECT_EQ(m.c, c.m.c);
    }
  }
  // The host's answer: the start message with the identity, the 137 bytes of its streak table,
  // then its one-button and treasure options, 0 or 1 each (160 bytes). The answer without the
  // options, one byte more or less, or an option of any other value is no message.
  std::vector<u8> answer = {0x22, 5, 0, 0, 0, 1, 2, 3, 4, 0xFF, 0, 0, 0x80, 8, 7, 6, 5, 4, 3, 2, 1};
  for (int i = 0; i < 137; ++i) answer.push_back(static_cast<u8>(i * 7 + 3));
  answer.push_back(1);
  answer.push_back(0);
  net::GameMessage m;
  ASSERT_TRUE(net::parse_game_message(answer.data(), 160, &m));
  EXPECT_TRUE(m.has_identity);
  EXPECT_EQ(m.identity, 0x0102030405060708u);
  EXPECT_TRUE(m.has_session);
  EXPECT_EQ(m.streaks[0], 3);
  EXPECT_EQ(m.streaks[136], static_cast<u8>(136 * 7 + 3));
  EXPECT_EQ(m.options.one_button, 1);
  EXPECT_EQ(m.options.treasure, 0);
  answer[158] = 0;
  answer[159] = 1;
  ASSERT_TRUE(net::parse_game_message(answer.data(), 160, &m));
  EXPECT_EQ(m.options.one_button, 0);
  EXPECT_EQ(m.options.treasure, 1);
  EXPECT_FALSE(net::parse_game_message(answer.data(), 158, &m));
  EXPECT_FALSE(net::parse_game_message(answer.data(), 159, &m));
  answer[158] = 2;
  EXPECT_FALSE(net::parse_game_message(answer.data(), 160, &m));
  answer[158] = 0;
  answer[159] = 0x81;
  EXPECT_FALSE(net::parse_game_message(answer.data(), 160, &m));
  answer[159] = 1;
  answer.push_back(0);
  EXPECT_FALSE(net::parse_game_message(answer.data(), 161, &m));
}

TEST_F(Network, TheJoinersRandomStateReachesTheHostBeforeAnyFrame) {
  as(host, [] { vz::SetRand(1), vz::SetRand2(2); });
  connect();
  as(host, [] {
    EXPECT_EQ(vz::FetchRand(), 0x12345678u);
    EXPECT_EQ(vz::FetchRand2(), 0x9ABCDEF0u);
    EXPECT_EQ(vz::input::CurrentPacketNumber, 1u);
  });
  // A second start message, once the game runs, changes nothing.
  as(joiner, [] {
    vz::SetRand(0xDEAD), vz::SetRand2(0xBEEF);
    net::SendGameMessage(net::kStartSeed, 0);
  });
  as(host, [] {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(net::ReceiveGameMessages(), 0);
    EXPECT_EQ(vz::FetchRand(), 0x12345678u);
  });
}

TEST_F(Network, AStartMessageSentAgainCarriesTheFirstRandomState) {
  connect(true);
  as(host, [] {
    EXPECT_EQ(vz::FetchRand(), 0x12345678u);
    EXPECT_EQ(vz::FetchRand2(), 0x9ABCDEF0u);
  });
}

// Both machines play `frames` frames of random pads; each frame's merged word must be the
// host's pad as player 1 and the joiner's as player 2 on both machines.
TEST_F(Network, LockStepUnderLossReorderingAndDuplicationGivesBothTheScriptedWords) {
  connect();
  link.set_faults({.loss = 0.3, .duplicate = 0.2, .delay = 1, .jitter = 6});
  std::mt19937 rng(99);
  const int frames = 400;
  std::vector<u32> expected, seen_host, seen_joiner;
  u32 clock = 200000;
  for (int f = 0; f < frames; ++f) {
    u32 hp = rng() & 0xF9FF, jp = rng() & 0xF9FF;
    expected.push_back(hp | jp << 16);
    for (auto [m, pad] : {std::pair{host, hp}, std::pair{joiner, jp}})
      as(m, [&, pad = pad] {
        vz::input::set_scripted_pads({pad});
        EXPECT_EQ(vz::input::PadRead(), 0u);
      });
    bool done[2] = {false, false};
    int rounds = 0;
    while (!(done[0] && done[1])) {
      ASSERT_LT(++rounds, 20000) << "frame " << f << " stalled";
      vz::platform::clock::fake::set(++clock);
      // A machine that has its frame still serves the other's requests, as it would while
      // waiting for its next frame.
      for (int i = 0; i < 2; ++i) {
        bool got = as(i ? joiner : host, [] { return net::ReceiveGameMessages(); }) != 0;
        ASSERT_FALSE(got && done[i]) << "frame " << f << " taken twice";
        done[i] = done[i] || got;
      }
    }
    seen_host.push_back(as(host, [] { return vz::input::PackInput(); }));
    seen_joiner.push_back(as(joiner, [] { return vz::input::PackInput(); }));
  }
  EXPECT_EQ(seen_host, expected);
  EXPECT_EQ(seen_joiner, expected);
  EXPECT_GT(link.dropped(), 100u);
  EXPECT_GT(link.duplicated(), 50u);
  EXPECT_TRUE(hl::message_boxes().empty());
}

TEST_F(Network, OnlyTheRemotePlayerIsHeardAndRequestsAreAnsweredSparingly) {
  connect();
  // Frame 1 from the host; the joiner asks for it twice at once and once later.
  as(host, [] {
    vz::input::set_scripted_pads({0x80});
    vz::input::PadRead();
  });
  as(joiner, [] {
    while (net::ReceiveGameMessages() == 0) {}
    EXPECT_EQ(vz::input::RemotePadData, 0x80u);
    net::SendGameMessage(net::kResendRequest, 1);
    net::SendGameMessage(net::kResendRequest, 1);
  });
  as(host, [] {
    for (int i = 0; i < 10; ++i) net::ReceiveGameMessages();
  });
  int answers = 0;
  as(joiner, [&] {
    for (int i = 0; i < 10; ++i) {
      u32 size = net::kCommBuffSize;
      win32::DPID from = 0, to = 0;
      if (net::lpIDC->Receive(&from, &to, 0, net::CommBuff, &size) == win32::DP_OK &&
          net::CommBuff[0] == 0x11)
        ++answers;
    }
  });
  EXPECT_EQ(answers, 1);
  // A frame from someone who is not the remote player is not taken.
  as(joiner, [] {
    u8 frame[9] = {0x11, 2, 0, 0, 0, 0x40, 0, 0, 0};
    std::memcpy(net::CommBuff, frame, sizeof frame);
    net::MsgSender = net::RemotePlayer + 1;
    EXPECT_EQ(net::EvaluateMessage(9), 0);
    net::MsgSender = net::RemotePlayer;
    EXPECT_EQ(net::EvaluateMessage(8), 0);  // short
    EXPECT_EQ(vz::input::CurrentPacketNumber, 2u);
    EXPECT_EQ(net::EvaluateMessage(9), 1);
    EXPECT_EQ(vz::input::RemotePadData, 0x40u);
  });
}

TEST_F(Network, CancellingTheHostsWaitEndsTheSessionAndKeepsTheProvider) {
  // Stale state of an earlier session.
  vz::input::RemotePadData = 0xFFFF;
  vz::input::MsgIndex = 5;
  vz::input::UpdateMsgBuff[3] = {7, 0x80};
  vz::shell::state().bNetWorkGame = 1;
  std::string error;
  ASSERT_TRUE(vz::platform::win32::load_script(
      "5 pick 2000 1; 6 click 1; 10 click 2002; 40 click 2", &error))
      << error;
  EXPECT_EQ(net::startup_direct_play(), 0);
  EXPECT_NE(net::lpIDC, nullptr);
  EXPECT_EQ(net::dcoID, 0u);
  EXPECT_EQ(net::CancelWaitConnect, 0u);
  EXPECT_EQ(vz::shell::state().IgnoreTimeout, 0u);
  EXPECT_EQ(vz::input::RemotePadData, 0u);
  EXPECT_EQ(vz::input::MsgIndex, 0u);
  EXPECT_EQ(vz::input::UpdateMsgBuff[3].frame, 0u);
  EXPECT_TRUE(hl::message_boxes().empty());
  // The session is gone: a joiner finds nothing.
  as(joiner, [&] {
    ASSERT_EQ(win32::DirectPlayCreate(kLinkProvider, &net::lpIDC, nullptr), win32::DP_OK);
    win32::DPSESSIONDESC d;
    d.guidApplication = net::kApplicationId;
    int found = 0;
    net::lpIDC->EnumSessions(
        d, 100, [](const win32::DPSESSIONDESC&, void* c) { return ++*static_cast<int*>(c), true; },
        &found, 0);
    EXPECT_EQ(found, 0);
  });
}

TEST_F(Network, ProvidersNamedSerialModemOrTcpAreNotOffered) {
  // Listed before the link, these would take its place as the second entry; none can host.
  dp::reset_providers();
  auto none = [] { return std::unique_ptr<dp::Transport>(); };
  dp::register_provider({{1}}, "Serial Connection", none, 1);
  dp::register_provider({{2}}, "Modem Connection", none, 1);
  dp::register_provider({{3}}, "IPX and TCP Connection", none, 1);
  dp::register_provider(
      kLinkProvider, "In-process Link", [this] { return link.make_endpoint(0x7F000001); },
      kLinkPort);
  vz::shell::state().bNetWorkGame = 1;
  std::string error;
  ASSERT_TRUE(vz::platform::win32::load_script(
      "5 pick 2000 1; 6 click 1; 10 click 2002; 40 click 2", &error))
      << error;
  EXPECT_EQ(net::startup_direct_play(), 0);  // cancelled while waiting
  EXPECT_TRUE(hl::message_boxes().empty()) << hl::message_boxes().front().text;
}

// The joiner's whole set-up through its dialogs: a double click chooses the provider, an
// address the joiner typed is asked for sessions (one that is not an address is refused and can
// be typed again), and a double click joins the session found.
TEST_F(Network, ADoubleClickChoosesAndTheTypedAddressIsWhereSessionsAreSought) {
  open_host_session();
  vz::shell::state().bNetWorkGame = 1;
  std::string error;
  ASSERT_TRUE(vz::platform::win32::load_script(
      "5 dblclick 2000 1; 10 type 2004 no such host; 11 click 2003;"
      "20 type 2004 127.0.0.1; 21 click 2003; 40 dblclick 2001 0",
      &error))
      << error;
  EXPECT_EQ(net::startup_direct_play(), 1);
  ASSERT_EQ(hl::message_boxes().size(), 1u);
  EXPECT_EQ(hl::message_boxes()[0].text, "Unknown Host Address!");
  EXPECT_EQ(vz::input::IsHost, 0u);
  EXPECT_NE(net::dcoID, 0u);
  EXPECT_NE(net::RemotePlayer, 0u);
  // The host hears the joiner's start message.
  as(host, [&] {
    int got = 0;
    for (int i = 0; i < 100 && !got; ++i) got = net::ReceiveGameMessages();
    EXPECT_EQ(got, 1);
  });
}

TEST_F(Network, SessionsAreSoughtOnlyAtTheTypedAddress) {
  open_host_session();
  vz::shell::state().bNetWorkGame = 1;
  std::string error;
  ASSERT_TRUE(vz::platform::win32::load_script(
      "5 dblclick 2000 1; 10 type 2004 10.1.2.3; 11 click 2003", &error))
      << error;
  EXPECT_EQ(net::startup_direct_play(), 0);
  std::vector<std::string> texts;
  for (const auto& b : hl::message_boxes()) texts.push_back(b.text);
  // One failure, one box.
  EXPECT_EQ(texts, (std::vector<std::string>{"No Host Player Found!"}));
}

// A Connect that found no host, and then a Create with the same session object: the session is
// where joiners look for it, and a joiner gets in and starts.
TEST_F(Network, AfterAFailedConnectACreatedSessionIsFoundAndJoined) {
  as(host, [&] {
    vz::shell::state().bNetWorkGame = 1;
    std::string error;
    ASSERT_TRUE(vz::platform::win32::load_script(
        "5 dblclick 2000 1; 10 type 2004 10.1.2.3; 11 click 2003", &error))
        << error;
    EXPECT_EQ(net::startup_direct_play(), 0);
    ASSERT_EQ(hl::message_boxes().size(), 1u);
    EXPECT_EQ(hl::message_boxes()[0].text, "No Host Player Found!");
    ASSERT_NE(net::lpIDC, nullptr);  // the provider stays chosen
    net::lpIDC->SetHostAddress("127.0.0.1");
  });
  connect();
  as(host, [] { EXPECT_EQ(vz::FetchRand(), 0x12345678u); });
}

// The program's joiner says its start message first. A player that joins the waiting host and
// says anything else first is put out at the host's next look, before the time-out, so the one
// joiner's place is free again at once and the real joiner gets in. One of another build hears
// the host's build first, and the host says once a wait that it refused one, however many come.
TEST_F(Network, AJoinerWhoseFirstWordIsNotItsStartMessageIsPutOutAtOnce) {
  struct Case {
    const char* what;
    std::vector<u8> word;  // a start message's player id is filled in
    bool our_build;        // a start message carries this build's identity, else another's
    int id_off;            // added to the player id a start message names
    std::vector<std::string> boxes;
    u32 strangers = 1;  // each from an address of its own, one after the other
  };
  const std::string refused = "A remote player with a different build of VZ Quenary was refused.";
  const std::vector<u8> start = {0x22, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Case cases[] = {
      {"a pad frame", {0x11, 1, 0, 0, 0, 0x80, 0, 0, 0}, true, 0, {}},
      {"a resend request", {0x33, 1, 0, 0, 0}, true, 0, {}},
      {"an unknown message", {0x66, 0, 0, 0, 0}, true, 0, {}},
      {"an empty message", {}, true, 0, {}},
      {"a message too big for the game's buffer", std::vector<u8>(300, 0x11), true, 0, {}},
      {"a start message naming another player", start, true, 1, {}},
      {"a start message of another build", start, false, 0, {refused}},
      {"three start messages of another build", start, false, 0, {refused}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    open_host_session();
    for (u32 n = 0; n < c.strangers; ++n) {
      win32::HRESULT r = win32::DP_OK;
      win32::DPID id = 0;
      Object o = stranger_joins(0x0A000001 + n, &r, &id);
      ASSERT_EQ(r, win32::DP_OK);
      std::vector<u8> word = c.word;
      if (!word.empty() && word[0] == net::kStartSeed) {
        const vz::u64 build = c.our_build ? net::build_identity() : ~net::build_identity();
        for (int i = 0; i < 4; ++i) word[1 + i] = static_cast<u8>((id + c.id_off) >> (8 * i));
        for (int i = 0; i < 8; ++i) word[13 + i] = static_cast<u8>(build >> (8 * i));
      }
      const u8 none = 0;
      EXPECT_EQ(o->Send(id, win32::DPID_ALLPLAYERS, 0, word.empty() ? &none : word.data(),
                        static_cast<u32>(word.size())),
                win32::DP_OK);
      as(host, [] {
        EXPECT_EQ(net::ReceiveGameMessages(), 0);
        EXPECT_EQ(net::RemotePlayer, 0u);
      });
      EXPECT_TRUE(put_out(o.get()));
    }
    connect(false, true);
    as(host, [] { EXPECT_EQ(vz::FetchRand(), 0x12345678u); });
    EXPECT_EQ(box_texts(), c.boxes);
  }
}

// Stale frames ahead of the awaited one cost one look for up to 1,024 messages, not one look
// each: a thousand (more than a socket holds) take one, 5,000 take five, and the awaited frame
// is taken behind them.
TEST_F(Network, OneLookTakesEveryWaitingMessageUpToTheAwaitedFrame) {
  connect();
  u32 frame = 1;
  for (auto [stale, looks] : {std::pair{1000, 1}, std::pair{5000, 5}}) {
    SCOPED_TRACE(stale);
    as(host, [] {
      vz::input::set_scripted_pads({0});
      vz::input::PadRead();
    });
    as(joiner, [&, stale = stale] {
      const u8 old[9] = {0x11, 0, 0, 0, 0, 0x40, 0, 0, 0};  // frame 0, never awaited
      for (int i = 0; i < stale; ++i)
        net::lpIDC->Send(net::dcoID, win32::DPID_ALLPLAYERS, 0, old, sizeof old);
      vz::input::set_scripted_pads({0x80 + frame});
      vz::input::PadRead();
    });
    as(host, [&, looks = looks] {
      for (int look = 1; look < looks; ++look) EXPECT_EQ(net::ReceiveGameMessages(), 0) << look;
      EXPECT_EQ(net::ReceiveGameMessages(), 1);
      EXPECT_EQ(vz::input::RemotePadData, 0x80u + frame);
      EXPECT_EQ(vz::input::CurrentPacketNumber, frame + 1);
    });
    as(joiner, [] { EXPECT_EQ(net::ReceiveGameMessages(), 1); });
    ++frame;
  }
}

// A dialog held open on the joiner for three times the time-out: the host, waiting for the
// joiner's next frame, keeps hearing it and never gives up; the joiner takes no frame while the
// dialog is open; afterwards both go on in lock step. An open dialog that does not answer the
// network would have let the host give up.
TEST_F(Network, ADialogHeldOpenPastTheTimeoutKeepsBothGamesInLockStep) {
  connect();
  net::set_timeout_ms(1000);
  std::mt19937 rng(5);
  for (int f = 0; f < 5; ++f) play_frame(rng() & 0xF9FF, rng() & 0xF9FF);
  // The joiner's pad of frame 6 goes out; the host takes it and sends its own frame 7, which
  // the joiner would take next, and waits for the joiner's frame 7.
  as(joiner, [] {
    vz::input::set_scripted_pads({0x21});
    vz::input::PadRead();
  });
  as(host, [] {
    vz::input::set_scripted_pads({0x12});
    vz::input::PadRead();
    int got = 0;
    for (int i = 0; i < 100 && !got; ++i) got = net::ReceiveGameMessages();
    ASSERT_EQ(got, 1);
    vz::input::set_scripted_pads({0x34});
    vz::input::PadRead();
  });
  struct Watch {
    net::Machine* host;
    u32 host_wait_start, joiner_frame;
    bool serve, host_gave_up = false, joiner_advanced = false;
  };
  static Watch* watch;
  auto hold_dialog_open = [&](bool serve) {
    Watch w{host, vz::platform::clock::now_ms(), 0, serve};
    watch = &w;
    as(joiner, [&] {
      w.joiner_frame = vz::input::CurrentPacketNumber;
      vz::platform::win32::SetModalIdle([] {
        if (watch->serve) net::ServeWhileModal();
        watch->joiner_advanced |= vz::input::CurrentPacketNumber != watch->joiner_frame;
        net::swap_machine(watch->host);
        net::ReceiveGameMessages();
        watch->host_gave_up |= net::RemoteSilent(watch->host_wait_start);
        net::swap_machine(watch->host);
      });
      std::string error;
      ASSERT_TRUE(vz::platform::win32::load_script("3000 click 3401", &error)) << error;
      win32::DialogBox(
          win32::GetModuleHandle(nullptr), vz::menus::kDlgAbout, nullptr,
          [](win32::HWND dlg, win32::UINT msg, win32::WPARAM w, win32::LPARAM) -> win32::INT_PTR {
            if (msg != win32::WM_COMMAND) return msg == win32::WM_INITDIALOG;
            win32::EndDialog(dlg, win32::LOWORD(w));
            return 1;
          });
      vz::platform::win32::SetModalIdle(net::ServeWhileModal);
      // The dialog counts as a sign: the joiner does not give up on the host the moment it closes.
      if (serve) {
        EXPECT_FALSE(net::RemoteSilent(w.host_wait_start));
      }
    });
    EXPECT_GE(vz::platform::clock::now_ms() - w.host_wait_start, 3 * net::timeout_ms());
    EXPECT_FALSE(w.joiner_advanced);
    return w.host_gave_up;
  };
  EXPECT_FALSE(hold_dialog_open(true));
  // The joiner takes frame 6 now, and frame 7 goes as any other.
  as(joiner, [] {
    int got = 0;
    for (int i = 0; i < 100 && !got; ++i) got = net::ReceiveGameMessages();
    ASSERT_EQ(got, 1);
    EXPECT_EQ(vz::input::PackInput(), 0x12u | 0x21u << 16);
    vz::input::set_scripted_pads({0x43});
    vz::input::PadRead();
  });
  for (auto* m : {host, joiner})
    as(m, [] {
      int got = 0;
      for (int i = 0; i < 100 && !got; ++i) got = net::ReceiveGameMessages();
      ASSERT_EQ(got, 1);
      EXPECT_EQ(vz::input::PackInput(), 0x34u | 0x43u << 16);
    });
  for (int f = 0; f < 5; ++f) play_frame(rng() & 0xF9FF, rng() & 0xF9FF);
  EXPECT_TRUE(hl::message_boxes().empty());
  // Without the network answered, the same dialog makes the host give up.
  as(host, [] {
    vz::input::set_scripted_pads({0});
    vz::input::PadRead();
  });
  EXPECT_TRUE(hold_dialog_open(false));
}

// The state check: the first of 32 hashes is frame 1 when the check is frame 32's, and a
// message of another size is refused.
TEST_F(Network, AStateCheckCarriesTheHashesOfItsLast32Frames) {
  std::vector<u8> bytes = {0x44, 32, 0, 0, 0};
  for (u32 i = 0; i < 32; ++i)
    for (int b = 0; b < 4; ++b)
      bytes.push_back(static_cast<u8>(b == 0 ? i + 1 : b == 3 ? 0xA0 : 0));
  net::GameMessage m;
  ASSERT_TRUE(net::parse_game_message(bytes.data(), 133, &m));
  EXPECT_EQ(m.a, 32u);
  EXPECT_EQ(m.hashes[0], 0xA0000001u);
  EXPECT_EQ(m.hashes[31], 0xA0000020u);
  EXPECT_FALSE(net::parse_game_message(bytes.data(), 132, &m));
  bytes.push_back(0);
  EXPECT_FALSE(net::parse_game_message(bytes.data(), 134, &m));
}

// A joiner whose start message names another build, or none, is refused: the host says so, puts
// it out and goes on waiting; a joiner of ours hears the host's build in its answer and ends its
// network game with a message of its own, and one that told no build learns that it was put out.
TEST_F(Network, AJoinerOfAnotherBuildIsRefusedWithAMessageOnBothSides) {
  struct Case {
    const char* name;
    bool tells_no_build;  // the 13-byte start message
    std::vector<std::string> boxes;
    u32 joiner_network;  // bNetWorkGame on the joiner afterwards
  };
  const Case cases[] = {
      {"another build",
       false,
       {"A remote player with a different build of VZ Quenary was refused.",
        "The host runs a different build of VZ Quenary: the network game cannot start."},
       0},
      {"no build told",
       true,
       {"A remote player with a different build of VZ Quenary was refused.",
        "Remote Player Exited!"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    open_host_session();
    join_session();
    as(joiner, [&] {
      if (c.tells_no_build) {
        u8 start[13] = {0x22, 0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0xF0, 0xDE, 0xBC, 0x9A};
        for (int i = 0; i < 4; ++i) start[1 + i] = static_cast<u8>(net::dcoID >> (8 * i));
        net::lpIDC->Send(net::dcoID, win32::DPID_ALLPLAYERS, 0, start, sizeof start);
      } else {
        net::set_build_identity(0x0123456789ABCDEFull);
        net::SendGameMessage(net::kStartSeed, 0);
      }
      net::start_lock_step();
    });
    const vz::u64 joiner_build = net::build_identity();
    net::set_build_identity(0);
    as(host, [] {
      vz::SetRand(1), vz::SetRand2(2);
      for (int i = 0; i < 50; ++i) ASSERT_EQ(net::ReceiveGameMessages(), 0);
      EXPECT_EQ(net::RemotePlayer, 0u);
      EXPECT_EQ(vz::FetchRand(), 1u);                  // the refused joiner's seed is not taken
      EXPECT_EQ(vz::shell::state().bNetWorkGame, 1u);  // still waiting
    });
    as(joiner, [&] {
      net::set_build_identity(joiner_build);
      for (int i = 0; i < 50 && vz::shell::state().bNetWorkGame; ++i) net::ReceiveGameMessages();
      net::set_build_identity(0);
      EXPECT_EQ(vz::shell::state().bNetWorkGame, c.joiner_network);
    });
    EXPECT_EQ(box_texts(), c.boxes);
  }
}

// The joiner waits for the host's answer to its start message. An answer that cannot be read (of
// another size, or with an option neither 0 nor 1) or whose streak table fails the checks the
// joiner's own file gets ends the set-up at once, with one box that says what came; the joiner
// has no session table and plays its own. A good answer is taken.
TEST_F(Network, AnAnswerThatCameDamagedOrWithATableThatFailsItsChecksEndsTheSetUpWithOneBox) {
  namespace stk = vz::content::streaks;
  struct Case {
    const char* what;
    u32 size;
    std::function<void(std::vector<u8>&)> spoil;  // the answer's bytes, table from byte 21
    const char* box;                              // none: the answer is taken
  };
  auto table = [](std::vector<u8>& a) { return a.data() + 21; };
  const Case cases[] = {
      {"a good answer", 160, [](std::vector<u8>&) {}, nullptr},
      {"158 bytes", 158, [](std::vector<u8>&) {},
       "The host's answer came damaged (158 bytes, not 160): the network game cannot start."},
      {"159 bytes", 159, [](std::vector<u8>&) {},
       "The host's answer came damaged (159 bytes, not 160): the network game cannot start."},
      {"161 bytes", 161, [](std::vector<u8>&) {},
       "The host's answer came damaged (161 bytes, not 160): the network game cannot start."},
      {"300 bytes, more than a message may hold", 300, [](std::vector<u8>&) {},
       "The host's answer came damaged (300 bytes, not 160): the network game cannot start."},
      {"a one-button option of 2", 160, [](std::vector<u8>& a) { a[158] = 2; },
       "The host's answer came damaged (an option that is neither 0 nor 1): the network game "
       "cannot start."},
      {"a treasure option of 0x81", 160, [](std::vector<u8>& a) { a[159] = 0x81; },
       "The host's answer came damaged (an option that is neither 0 nor 1): the network game "
       "cannot start."},
      {"a table whose checksum is off", 160, [&](std::vector<u8>& a) { ++table(a)[135]; },
       "The host's winning-streak table fails its checksum: the network game cannot start."},
      {"an initial past Z", 160,
       [&](std::vector<u8>& a) {
         table(a)[9 * 4 + 1] = 26;
         stk::write_checksum(table(a));
       },
       "The host's winning-streak table has an initial outside A-Z in row 5: the network game "
       "cannot start."},
      {"rows out of order", 160,
       [&](std::vector<u8>& a) {
         table(a)[9 * 7 + 3] = 0xFF;
         stk::write_checksum(table(a));
       },
       "The host's winning-streak table has rows out of order at row 8: the network game cannot "
       "start."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    net::set_timeout_ms(1000);
    open_host_session();
    join_session();
    as(joiner, [] {
      net::SendGameMessage(net::kStartSeed, 0);
      net::start_lock_step();
    });
    // The host's answer, made here: the start message of this build, the factory table, no
    // option on.
    as(host, [&] {
      const win32::DPID from = take_a_word();
      ASSERT_NE(from, 0u);
      std::vector<u8> answer(std::max<vz::u32>(c.size, 161), 0);
      answer[0] = net::kStartSeed;
      const vz::u64 id = net::build_identity();
      for (int i = 0; i < 4; ++i) {
        answer[1 + i] = static_cast<u8>(net::dcoID >> (8 * i));
        answer[13 + i] = static_cast<u8>(id >> (8 * i));
        answer[17 + i] = static_cast<u8>(id >> (32 + 8 * i));
      }
      const stk::Table factory = stk::factory_table();
      std::copy(factory.begin(), factory.end(), answer.begin() + 21);
      c.spoil(answer);
      ASSERT_EQ(net::lpIDC->Send(net::dcoID, from, 0, answer.data(), c.size), win32::DP_OK);
    });
    as(joiner, [&] {
      const vz::u32 started = vz::platform::clock::now_ms();
      EXPECT_EQ(net::await_session(), c.box ? 0 : 1);
      EXPECT_LT(vz::platform::clock::now_ms() - started, net::timeout_ms());
      EXPECT_EQ(vz::shell::state().bNetWorkGame, c.box ? 0u : 1u);
      EXPECT_EQ(net::session_streaks() == nullptr, c.box != nullptr);
    });
    EXPECT_EQ(box_texts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
  }
}

// The joiner's game goes wrong in frame 20 (its state changes as no pad says). Both machines end
// the network game during frame 24, the first check after it, naming frame 21, the first whose
// state differed; until then nothing is said.
TEST_F(Network, TheFirstFrameWhoseStatesDifferEndsTheNetworkGameOnBothMachines) {
  connect();
  toy_state[0] = toy_state[1] = 0x5EED;
  net::set_state_hash(toy_hash);
  std::mt19937 rng(3);
  int ended_in = 0;
  for (int f = 1; f <= 40 && !ended_in; ++f) {
    for (auto* m : {host, joiner})
      as(m, [&] {
        vz::input::set_scripted_pads({static_cast<u32>(rng() & 0xF9FF)});
        vz::input::PadRead();
      });
    bool done[2] = {false, false};
    for (int rounds = 0; !(done[0] && done[1]); ++rounds) {
      ASSERT_LT(rounds, 20000) << "frame " << f << " stalled";
      vz::platform::clock::fake::advance(1);
      for (int i = 0; i < 2; ++i)
        if (!done[i])
          done[i] = as(i ? joiner : host, [] {
            return net::ReceiveGameMessages() != 0 || !vz::shell::state().bNetWorkGame;
          });
    }
    for (int i = 0; i < 2; ++i)
      as(i ? joiner : host, [&] {
        if (!vz::shell::state().bNetWorkGame) ended_in = f;
        vz::u64& s = toy_state[vz::input::IsHost ? 1 : 0];
        s = s * 0x9E3779B97F4A7C15ull + vz::input::PackInput() + 1;
        if (f == 20 && !vz::input::IsHost) s ^= 1;
      });
    if (ended_in) {
      EXPECT_EQ(as(host, [] { return vz::shell::state().bNetWorkGame; }), 0u);
      EXPECT_EQ(as(joiner, [] { return vz::shell::state().bNetWorkGame; }), 0u);
    }
  }
  EXPECT_EQ(ended_in, 24);
  const std::string said = "The two machines' games parted at frame 21: the network game ends.";
  EXPECT_EQ(box_texts(), (std::vector<std::string>{said, said}));
  EXPECT_EQ(net::parted_frame(), 21u);
}

// Strangers join the waiting host and say nothing: one address joins three times, from three
// sockets (its third join is not heard), or fifteen addresses join. The real joiner still finds
// the session, gets in and starts, and a stranger that speaks then is told that the session ended
// for it.
TEST_F(Network, AStrangerWhoJoinsAndSaysNothingDoesNotKeepTheRealJoinerOut) {
  struct Case {
    const char* what;
    int joins;
    bool one_address;
  };
  const Case cases[] = {{"one address joins three times", 3, true},
                        {"fifteen addresses join", 15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    open_host_session();
    std::vector<std::pair<Object, win32::DPID>> strangers;
    for (int i = 0; i < c.joins; ++i) {
      win32::HRESULT r = win32::DP_OK;
      win32::DPID id = 0;
      Object o = stranger_joins(0x0A000001 + (c.one_address ? 0 : static_cast<u32>(i)), &r, &id);
      EXPECT_EQ(r == win32::DP_OK, !c.one_address || i < 2) << "stranger " << i;
      if (r == win32::DP_OK) strangers.emplace_back(std::move(o), id);
      as(host, [] { EXPECT_EQ(net::ReceiveGameMessages(), 0); });
    }
    connect(false, true);
    as(host, [] { EXPECT_EQ(vz::FetchRand(), 0x12345678u); });
    for (auto& [o, id] : strangers) {
      speak(o.get(), id);
      as(host, [] { EXPECT_EQ(net::ReceiveGameMessages(), 0); });
      EXPECT_TRUE(put_out(o.get()));
    }
    std::mt19937 rng(1);
    for (int f = 0; f < 10; ++f) play_frame(rng() & 0xF9FF, rng() & 0xF9FF);
    EXPECT_TRUE(hl::message_boxes().empty());
  }
}

// The real joiner has joined and sent its start message, and before the waiting host looks again
// fourteen strangers from addresses of their own look for the session: its one joiner's place
// is the real joiner's, so they find none with room, and one that joins the full session all
// the same is refused at once. The host takes the start message and the game goes on.
TEST_F(Network, AStartMessageWaitingBehindAFloodOfJoinsIsTaken) {
  open_host_session();
  join_session();
  as(host, [] { EXPECT_EQ(net::ReceiveGameMessages(), 0); });  // its joiner is seen
  as(joiner, [] {
    net::SendGameMessage(net::kStartSeed, 0);
    net::start_lock_step();
  });
  vz::platform::clock::fake::advance(1);
  for (u32 i = 0; i < 14; ++i) {
    win32::HRESULT r = win32::DP_OK;
    Object o = stranger_joins(0x0A000001 + i, &r);
    EXPECT_EQ(r, win32::DPERR_NOSESSIONS) << "stranger " << i;
  }
  endpoint_ip = 0x0A000100;
  win32::IDirectPlay* late = nullptr;
  ASSERT_EQ(win32::DirectPlayCreate(kLinkProvider, &late, nullptr), win32::DP_OK);
  Object held(late, [](win32::IDirectPlay* p) { p->Release(); });
  const std::vector<win32::DPSESSIONDESC> all = open_sessions(late, 0);
  endpoint_ip = kHere;
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(late->Open(all[0], win32::DPOPEN_OPENSESSION), win32::DPERR_CANTCREATESESSION);
  as(host, [] {
    EXPECT_EQ(net::ReceiveGameMessages(), 1);
    net::start_lock_step();
    EXPECT_EQ(vz::FetchRand(), 0x12345678u);
  });
  std::mt19937 rng(2);
  for (int f = 0; f < 10; ++f) play_frame(rng() & 0xF9FF, rng() & 0xF9FF);
  EXPECT_TRUE(hl::message_boxes().empty());
}

// A bound socket on loopback address `ip` that does not block (any port); -1 when none.
int socket_at(std::uint32_t ip) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(ip);
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// "VZDP" and a kind, then little-endian words.
std::vector<u8> vzdp(u8 kind, std::initializer_list<u32> words) {
  std::vector<u8> b = {'V', 'Z', 'D', 'P', kind};
  for (u32 w : words)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<u8>(w >> (8 * i)));
  return b;
}

u32 word_at(const u8* b) { return b[0] | b[1] << 8 | b[2] << 16 | static_cast<u32>(b[3]) << 24; }

// Over UDP on loopback, the waiting host (the program's own wait, on a thread of its own) is
// joined again and again from 64 addresses of 127.9/16, each answering its welcome with a word of
// its own the moment it comes (a pad frame to all, as a joiner of the program could say first)
// and joining anew, under the join-rate bound, when it is put out. The real joiner on 127.0.0.1
// does what the program's joiner does: it looks for the session, joins, and says its start
// message until the host answers. It is taken while the flood goes on.
TEST_F(Network, JoinersFromManyAddressesThatAnswerTheirWelcomesDoNotKeepTheRealJoinerOut) {
  const std::uint16_t port = vz::test::free_udp_port();
  ASSERT_NE(port, 0);
  setenv("VZ_DPLAY_PORT", std::to_string(port).c_str(), 1);  // hosts listen there
  open_host_session(dp::kUdpProvider);
  as(host, [] { vz::SetRand(1), vz::SetRand2(2); });
  std::atomic<bool> stop{false}, taken{false};
  std::thread host_side([&] {
    as(host, [&] {
      while (!stop && !taken) taken = net::ReceiveGameMessages() != 0;
    });
  });
  sockaddr_in host_at{};
  host_at.sin_family = AF_INET;
  host_at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  host_at.sin_port = htons(port);
  auto send_host = [&](int fd, const std::vector<u8>& b) {
    ::sendto(fd, b.data(), b.size(), 0, reinterpret_cast<const sockaddr*>(&host_at),
             sizeof host_at);
  };
  // The session's number, as anyone may ask it.
  struct Flooder {
    int fd = -1;
    bool joined = false;  // waiting for its welcome, or holding a place
    std::chrono::steady_clock::time_point joined_at{};
  };
  // Their first joins 9 ms apart, so that joins come all the time.
  std::vector<Flooder> flooders(64);
  const auto first = std::chrono::steady_clock::now() - std::chrono::milliseconds(600);
  for (u32 i = 0; i < flooders.size(); ++i) {
    flooders[i].fd = socket_at(0x7F090001 + i);
    ASSERT_GE(flooders[i].fd, 0);
    flooders[i].joined_at = first + std::chrono::milliseconds(9 * i);
  }
  u32 number = 0;
  std::vector<u8> enquiry = vzdp(1, {});
  enquiry.insert(enquiry.end(), net::kApplicationId.bytes, net::kApplicationId.bytes + 16);
  enquiry.resize(291, 0);
  for (int tries = 0; number == 0 && tries < 100; ++tries) {
    send_host(flooders[0].fd, enquiry);
    pollfd p{flooders[0].fd, POLLIN, 0};
    u8 b[512];
    if (::poll(&p, 1, 50) > 0 && ::recv(flooders[0].fd, b, sizeof b, 0) >= 25 && b[4] == 2)
      number = word_at(b + 21);
  }
  ASSERT_NE(number, 0u);
  std::atomic<u32> answered{0}, put_out_count{0};
  std::thread flood([&] {
    u32 nonce = 0;
    while (!stop) {
      const auto now = std::chrono::steady_clock::now();
      for (Flooder& f : flooders) {
        u8 b[2048];
        for (ssize_t n; (n = ::recv(f.fd, b, sizeof b, 0)) > 0;) {
          if (n == 29 && b[4] == 4) {  // welcome: number, nonce, id, host's id, key
            std::vector<u8> word = vzdp(6, {number, word_at(b + 21), word_at(b + 25),
                                            word_at(b + 13), win32::DPID_ALLPLAYERS});
            word.insert(word.end(), {net::kPadFrame, 1, 0, 0, 0, 0x80, 0, 0, 0});
            send_host(f.fd, word);
            ++answered;
          } else if (n > 4 && (b[4] == 5 || b[4] == 7)) {  // refused, or put out
            put_out_count += b[4] == 7;
            f.joined = false;
          }
        }
        // Two joins a second an address at most: more would put the address out.
        if (!f.joined && now - f.joined_at > std::chrono::milliseconds(600)) {
          f.joined = true;
          f.joined_at = now;
          std::vector<u8> join = vzdp(3, {});
          join.insert(join.end(), net::kApplicationId.bytes, net::kApplicationId.bytes + 16);
          for (u32 w : {number, ++nonce})
            for (int i = 0; i < 4; ++i) join.push_back(static_cast<u8>(w >> (8 * i)));
          send_host(f.fd, join);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  for (int i = 0; i < 10000 && answered < 100; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const u32 answered_before = answered;
  // The real joiner looks again, as its user would, when its look finds nothing or it is put out.
  const vz::u64 build = net::build_identity();
  win32::DPID jid = 0;
  bool answer = false;
  for (int look = 0; look < 5 && !answer; ++look) {
    win32::IDirectPlay* j = nullptr;
    ASSERT_EQ(win32::DirectPlayCreate(dp::kUdpProvider, &j, nullptr), win32::DP_OK);
    Object held(j, [](win32::IDirectPlay* o) { o->Release(); });
    j->SetHostAddress(("127.0.0.1:" + std::to_string(port)).c_str());
    auto found = open_sessions(j);
    if (found.size() != 1 || j->Open(found[0], win32::DPOPEN_OPENSESSION) != win32::DP_OK ||
        j->CreatePlayer(&jid, "Player", "VZQuen Player", nullptr) != win32::DP_OK)
      continue;
    u8 start[net::kStartIdentitySize] = {net::kStartSeed};
    for (int i = 0; i < 4; ++i) {
      start[1 + i] = static_cast<u8>(jid >> (8 * i));
      start[5 + i] = static_cast<u8>(0x12345678u >> (8 * i));
      start[9 + i] = static_cast<u8>(0x9ABCDEF0u >> (8 * i));
    }
    for (int i = 0; i < 8; ++i) start[13 + i] = static_cast<u8>(build >> (8 * i));
    for (int tick = 0; tick < 200 && !answer; ++tick) {
      if (tick % 10 == 0) j->Send(jid, win32::DPID_ALLPLAYERS, 0, start, sizeof start);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      u8 b[256];
      u32 size = sizeof b;
      win32::DPID from = 0, to = 0;
      const win32::HRESULT r = j->Receive(&from, &to, win32::DPRECEIVE_ALL, b, &size);
      if (r == win32::DPERR_NOCONNECTION) break;
      // The host's answer: its identity, its streak table and its options.
      answer = r == win32::DP_OK && size == 160 && b[0] == net::kStartSeed;
    }
  }
  const u32 answered_meanwhile = answered - answered_before;
  stop = true;
  flood.join();
  host_side.join();
  for (Flooder& f : flooders) ::close(f.fd);
  unsetenv("VZ_DPLAY_PORT");
  EXPECT_GE(answered_before, 100u);
  EXPECT_GT(answered_meanwhile, 0u) << "the flood went on while the real joiner joined";
  EXPECT_GT(put_out_count.load(), 30u);
  EXPECT_TRUE(answer);
  EXPECT_TRUE(taken);
  as(host, [&] {
    EXPECT_EQ(net::RemotePlayer, jid);
    EXPECT_EQ(vz::FetchRand(), 0x12345678u);
  });
}

}  // namespace
