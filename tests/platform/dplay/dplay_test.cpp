// The network-play library: finding, joining and leaving sessions, refusing players, and a
// receive that never blocks, over the in-process link and over UDP on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dplay/dplay.h"
#include "platform/dplay/transport.h"
#include "tests/platform/dplay/free_port.h"

namespace {

namespace dp = vz::platform::dplay;
using namespace win32;

constexpr GUID kApp = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
constexpr GUID kLinkProvider = {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}};

std::vector<DPSESSIONDESC> sessions(IDirectPlay* dp, std::uint32_t flags = DPENUMSESSIONS_AVAILABLE,
                                    std::uint32_t timeout_ms = 100) {
  DPSESSIONDESC d;
  d.guidApplication = kApp;
  std::vector<DPSESSIONDESC> found;
  dp->EnumSessions(
      d, timeout_ms,
      [](const DPSESSIONDESC& s, void* c) {
        static_cast<std::vector<DPSESSIONDESC>*>(c)->push_back(s);
        return true;
      },
      &found, flags);
  return found;
}

// What `o` receives next after a few looks (the link may still be delivering): DP_OK for a
// message, or why none came.
HRESULT next_message(IDirectPlay* o) {
  char buf[64];
  HRESULT r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i) {
    std::uint32_t size = sizeof buf;
    DPID from = 0, to = 0;
    r = o->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  }
  return r;
}

// A join for session `number`: "VZDP" 3, the application, the number and the nonce.
std::vector<std::uint8_t> join_datagram(std::uint32_t number, std::uint32_t nonce) {
  std::vector<std::uint8_t> b = {'V', 'Z', 'D', 'P', 3};
  b.insert(b.end(), kApp.bytes, kApp.bytes + 16);
  for (std::uint32_t w : {number, nonce})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  return b;
}

class Dplay : public ::testing::Test {
 protected:
  void SetUp() override {
    dp::register_provider(
        kLinkProvider, "In-process Link", [this] { return link.make_endpoint(joiner_ip); }, 4000);
  }
  void TearDown() override {
    for (IDirectPlay* o : objects) o->Release();
    dp::reset_providers();
  }
  IDirectPlay* make() {
    IDirectPlay* o = nullptr;
    EXPECT_EQ(DirectPlayCreate(kLinkProvider, &o, nullptr), DP_OK);
    objects.push_back(o);
    return o;
  }
  IDirectPlay* host(std::uint32_t max, DPID* id) {
    IDirectPlay* h = make();
    DPSESSIONDESC d;
    d.guidApplication = kApp;
    d.dwMaxPlayers = max;
    d.sessionName = "VZQuenary_test";
    EXPECT_EQ(h->Open(d, DPOPEN_CREATESESSION), DP_OK);
    EXPECT_EQ(h->CreatePlayer(id, "Player", "VZQuen Player", nullptr), DP_OK);
    return h;
  }
  HRESULT join(IDirectPlay* j, DPID* id) {
    auto found = sessions(j);
    if (found.empty()) return DPERR_NOSESSIONS;
    HRESULT r = j->Open(found[0], DPOPEN_OPENSESSION);
    if (r != DP_OK) return r;
    return j->CreatePlayer(id, "Player", "VZQuen Player", nullptr);
  }
  // Lets `ms` pass on the link's clock, which only waits move (a look for sessions waits).
  void wait_on_link(std::uint32_t ms) {
    if (!clock) clock = make();
    const std::uint32_t until = link.now_ms() + ms;
    while (static_cast<std::int32_t>(link.now_ms() - until) < 0) sessions(clock, 0);
  }
  // A join for session `number` forged from `from`, and the host's look that answers it.
  void forged_join(IDirectPlay* h, const dp::Address& from, std::uint32_t number,
                   std::uint32_t nonce) {
    dp::Address host_at;
    ASSERT_TRUE(dp::parse_address("127.0.0.1:4000", 0, &host_at));
    link.forge(from, host_at, join_datagram(number, nonce));
    char buf[16];
    DPID sender = 0, to = 0;
    std::uint32_t size = sizeof buf;
    h->Receive(&sender, &to, DPRECEIVE_ALL, buf, &size);
  }
  dp::Link link{7};
  std::vector<IDirectPlay*> objects;
  IDirectPlay* clock = nullptr;
  std::uint32_t joiner_ip = 0x7F000001;  // where the next transport made is
};

TEST_F(Dplay, TheProvidersAreListedAndUnknownOnesRefused) {
  std::vector<std::string> names;
  DirectPlayEnumerate(
      [](const GUID&, const char* d, void* c) {
        static_cast<std::vector<std::string>*>(c)->push_back(d);
        return true;
      },
      &names);
  EXPECT_EQ(names, (std::vector<std::string>{"UDP/IP Network Connection", "In-process Link"}));
  IDirectPlay* o = nullptr;
  EXPECT_EQ(DirectPlayCreate({{0xEE}}, &o, nullptr), DPERR_UNAVAILABLE);
  EXPECT_EQ(o, nullptr);
}

TEST_F(Dplay, AFullOrClosedSessionAdmitsNobody) {
  struct Case {
    const char* what;
    std::uint32_t max;
    bool refuse;  // EnableNewPlayers(false) first
    bool listed, joins;
  };
  const Case cases[] = {
      {"open with room", 2, false, true, true},
      {"full", 1, false, false, false},
      {"refusing players", 2, true, false, false},
  };
  for (const Case& c : cases) {
    DPID hid = 0, jid = 0;
    IDirectPlay* h = host(c.max, &hid);
    if (c.refuse) h->EnableNewPlayers(false);
    IDirectPlay* j = make();
    EXPECT_EQ(sessions(j).size(), c.listed ? 1u : 0u) << c.what;
    auto all = sessions(j, 0);
    ASSERT_EQ(all.size(), 1u) << c.what;
    EXPECT_EQ(all[0].sessionName, "VZQuenary_test");
    HRESULT r = j->Open(all[0], DPOPEN_OPENSESSION);
    EXPECT_EQ(r == DP_OK, c.joins) << c.what;
    if (r == DP_OK) {
      EXPECT_EQ(j->CreatePlayer(&jid, "Player", "VZQuen Player", nullptr), DP_OK);
    }
    h->Close();
    j->Close();
  }
}

TEST_F(Dplay, MessagesGoToAllAndAReceiveNeverBlocks) {
  DPID hid = 0, jid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  ASSERT_EQ(join(j, &jid), DP_OK);
  EXPECT_NE(hid, jid);
  char buf[16];
  std::uint32_t size = sizeof buf;
  DPID from = 0, to = 0;
  EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size), DPERR_NOMESSAGES);
  EXPECT_EQ(j->Send(jid, DPID_ALLPLAYERS, 0, "hello", 5), DP_OK);
  EXPECT_EQ(j->Send(hid, DPID_ALLPLAYERS, 0, "x", 1), DPERR_INVALIDPARAMS);  // not its player
  HRESULT r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i)
    r = h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  ASSERT_EQ(r, DP_OK);
  EXPECT_EQ(std::string(buf, size), "hello");
  EXPECT_EQ(from, jid);
  // Too big for the buffer: dropped, with its sender and the size it needed.
  j->Send(jid, DPID_ALLPLAYERS, 0, "0123456789abcdefXYZ", 19);
  size = sizeof buf;
  from = 0;
  r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i)
    r = h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  EXPECT_EQ(r, DPERR_BUFFERTOOSMALL);
  EXPECT_EQ(size, 19u);
  EXPECT_EQ(from, jid);
  size = sizeof buf;
  EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size), DPERR_NOMESSAGES);
  // The joiner leaves: the host learns that its session has no other end.
  j->Close();
  size = sizeof buf;
  r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i)
    r = h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  EXPECT_EQ(r, DPERR_NOCONNECTION);
}

TEST_F(Dplay, DatagramsFromStrangersOrOfOtherKindsAreDropped) {
  DPID hid = 0, jid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  ASSERT_EQ(join(j, &jid), DP_OK);
  auto stranger = link.make_endpoint(0x7F000002);
  ASSERT_TRUE(stranger->bind(0));
  dp::Address at;
  ASSERT_TRUE(dp::parse_address("127.0.0.1:4000", 0, &at));
  // A data message claiming to be the joiner, a truncated one and plain junk.
  std::vector<std::vector<std::uint8_t>> junk = {
      {'V', 'Z', 'D', 'P', 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x'},
      {'V', 'Z', 'D', 'P', 6, 1},
      {1, 2, 3},
      {}};
  junk[0][9] = static_cast<std::uint8_t>(jid);
  junk[0][10] = static_cast<std::uint8_t>(jid >> 8);
  junk[0][11] = static_cast<std::uint8_t>(jid >> 16);
  junk[0][12] = static_cast<std::uint8_t>(jid >> 24);
  for (const auto& b : junk) stranger->send(at, b.data(), b.size());
  char buf[64];
  DPID from = 0, to = 0;
  for (int i = 0; i < 5; ++i) {
    std::uint32_t size = sizeof buf;
    EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size), DPERR_NOMESSAGES);
  }
}

// A session object whose Connect failed (nothing found, refused, or the host gone before the
// join) hosts on the provider's port when it creates a session next, and a joiner gets in.
TEST_F(Dplay, AfterAFailedConnectTheSameObjectHostsWhereJoinersLook) {
  enum class Failure { nothing_found, refused, host_gone };
  for (Failure failure : {Failure::nothing_found, Failure::refused, Failure::host_gone}) {
    SCOPED_TRACE(static_cast<int>(failure));
    IDirectPlay* o = make();
    if (failure == Failure::nothing_found) {
      EXPECT_TRUE(sessions(o).empty());
    } else {
      DPID hid = 0;
      IDirectPlay* other = host(failure == Failure::refused ? 1 : 2, &hid);
      auto found = sessions(o, 0);
      ASSERT_EQ(found.size(), 1u);
      if (failure == Failure::host_gone) other->Close();
      EXPECT_NE(o->Open(found[0], DPOPEN_OPENSESSION), DP_OK);
      other->Close();
    }
    o->Close();  // what the program does on "No Host Player Found!" and "Remote Create Failed!"
    DPSESSIONDESC d;
    d.guidApplication = kApp;
    d.dwMaxPlayers = 2;
    d.sessionName = "VZQuenary_again";
    ASSERT_EQ(o->Open(d, DPOPEN_CREATESESSION), DP_OK);
    DPID hid = 0, jid = 0;
    ASSERT_EQ(o->CreatePlayer(&hid, "Player", "VZQuen Player", nullptr), DP_OK);
    IDirectPlay* j = make();
    EXPECT_EQ(join(j, &jid), DP_OK);
    o->Close();
    j->Close();
  }
}

// Builds a data ("VZDP" 6) or leave ("VZDP" 7) datagram; `key` is left out when `with_key` is
// false (the layout before keys existed).
std::vector<std::uint8_t> datagram(std::uint8_t kind, std::uint32_t number, std::uint64_t key,
                                   bool with_key, std::vector<std::uint32_t> words,
                                   const std::string& payload = "") {
  std::vector<std::uint8_t> b = {'V', 'Z', 'D', 'P', kind};
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  u32(number);
  if (with_key) u32(static_cast<std::uint32_t>(key)), u32(static_cast<std::uint32_t>(key >> 32));
  for (std::uint32_t w : words) u32(w);
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// Datagrams forged from the peer's own address with the right session number and player ids,
// but without the key its welcome carried, are dropped: no message is injected and no forged
// "leave" ends the session, on either side.
TEST_F(Dplay, ForgedDataAndLeavesWithoutTheKeyAreDropped) {
  DPID hid = 0, jid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  std::vector<std::pair<dp::Address, dp::Address>> routes;  // from, to of every datagram
  link.set_tap(
      [&](const dp::Address& from, const dp::Address& to, const std::vector<std::uint8_t>&) {
        routes.push_back({from, to});
      });
  ASSERT_EQ(join(j, &jid), DP_OK);
  const std::uint32_t number = sessions(make(), 0).at(0).dwSession;  // anyone may ask for it
  dp::Address host_at, joiner_at;
  ASSERT_TRUE(dp::parse_address("127.0.0.1:4000", 0, &host_at));
  for (const auto& [from, to] : routes)
    if (to == host_at) joiner_at = from;
  ASSERT_NE(joiner_at.port, 0);
  link.set_tap(nullptr);
  struct Case {
    const char* what;
    bool to_host;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"data without a key", true, datagram(6, number, 0, false, {jid, DPID_ALLPLAYERS}, "pad!")},
      {"data with key 0", true, datagram(6, number, 0, true, {jid, DPID_ALLPLAYERS}, "pad!")},
      {"data with a guessed key", true,
       datagram(6, number, 0x0123456789ABCDEF, true, {jid, DPID_ALLPLAYERS}, "pad!")},
      {"leave without a key", true, datagram(7, number, 0, false, {jid})},
      {"leave with a guessed key", true, datagram(7, number, 42, true, {jid})},
      {"host's data without a key", false,
       datagram(6, number, 0, false, {hid, DPID_ALLPLAYERS}, "pad!")},
      {"host's leave without a key", false, datagram(7, number, 0, false, {0})},
      {"host's leave with a guessed key", false, datagram(7, number, 7, true, {0})},
  };
  for (const Case& c : cases) {
    if (c.to_host)
      link.forge(joiner_at, host_at, c.bytes);
    else
      link.forge(host_at, joiner_at, c.bytes);
  }
  char buf[64];
  DPID from = 0, to = 0;
  for (IDirectPlay* side : {h, j})
    for (int i = 0; i < 5; ++i) {
      std::uint32_t size = sizeof buf;
      EXPECT_EQ(side->Receive(&from, &to, DPRECEIVE_ALL, buf, &size), DPERR_NOMESSAGES);
    }
  // The session is whole: the real players still reach each other (the host answers the
  // joiner's first word).
  for (auto [side, want] : {std::pair{h, "real"}, std::pair{j, "back"}}) {
    if (side == h)
      EXPECT_EQ(j->Send(jid, DPID_ALLPLAYERS, 0, "real", 4), DP_OK);
    else
      EXPECT_EQ(h->Send(hid, DPID_ALLPLAYERS, 0, "back", 4), DP_OK);
    HRESULT r = DPERR_NOMESSAGES;
    std::uint32_t size = 0;
    for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i) {
      size = sizeof buf;
      r = side->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
    }
    ASSERT_EQ(r, DP_OK);
    EXPECT_EQ(std::string(buf, size), want);
  }
}

// A burst of messages is taken whole and in order, one message a receive: what waits for the
// next look stays with the network, so nothing is dropped on its way to the game.
TEST_F(Dplay, ABurstOfMessagesIsTakenWholeAndInOrder) {
  DPID hid = 0, jid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  ASSERT_EQ(join(j, &jid), DP_OK);
  const std::uint32_t sent = 5000;
  for (std::uint32_t i = 0; i < sent; ++i) j->Send(jid, DPID_ALLPLAYERS, 0, &i, sizeof i);
  std::vector<std::uint32_t> got;
  for (;;) {
    std::uint32_t v = 0, size = sizeof v;
    DPID from = 0, to = 0;
    if (h->Receive(&from, &to, DPRECEIVE_ALL, &v, &size) != DP_OK) break;
    got.push_back(v);
  }
  ASSERT_EQ(got.size(), 5000u);
  for (std::uint32_t i = 0; i < sent; ++i) ASSERT_EQ(got[i], i);
}

// A padded enquiry ("VZDP" 1, the application): as long as the longest answer (291 bytes) unless
// `size` says otherwise.
std::vector<std::uint8_t> enquiry_datagram(std::size_t size = 291) {
  std::vector<std::uint8_t> b = {'V', 'Z', 'D', 'P', 1};
  b.insert(b.end(), kApp.bytes, kApp.bytes + 16);
  b.resize(size, 0);
  return b;
}

// Enquiries that come faster than the host reads them (each answer brings the next one, from a
// new address) never keep one receive busy: the game's look at the network ends every frame, and
// the joiner's messages, one a frame, are taken in order through the flood, none lost.
TEST_F(Dplay, AFloodFasterThanTheHostReadsLetsEveryLookEnd) {
  DPID hid = 0, jid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  ASSERT_EQ(join(j, &jid), DP_OK);
  dp::Address host_at;
  ASSERT_TRUE(dp::parse_address("127.0.0.1:4000", 0, &host_at));
  std::uint32_t answers = 0, source = 0x7F060001;  // 127.6.0.1 on
  bool flooding = true;
  auto enquire = [&] { link.forge({source++, 999}, host_at, enquiry_datagram()); };
  // Without a bound a receive would go on for ever; here the flood stops after 100,000.
  link.set_tap(
      [&](const dp::Address& from, const dp::Address&, const std::vector<std::uint8_t>& b) {
        if (!(from == host_at) || b.size() < 5 || b[4] != 2) return;
        if (++answers < 100000 && flooding) enquire();
      });
  for (int i = 0; i < 8; ++i) enquire();
  std::vector<std::uint32_t> got;
  std::uint32_t most_in_a_receive = 0;
  for (std::uint32_t frame = 0; frame < 400 && got.size() < 200; ++frame) {
    if (frame < 200) {
      ASSERT_EQ(j->Send(jid, DPID_ALLPLAYERS, 0, &frame, sizeof frame), DP_OK);
    }
    if (frame == 200) flooding = false;
    for (HRESULT r = DP_OK; r == DP_OK;) {  // the game's look: until nothing is waiting
      std::uint32_t v = 0, size = sizeof v;
      DPID from = 0, to = 0;
      const std::uint32_t before = answers;
      r = h->Receive(&from, &to, DPRECEIVE_ALL, &v, &size);
      most_in_a_receive = std::max(most_in_a_receive, answers - before);
      if (r == DP_OK) got.push_back(v);
    }
  }
  link.set_tap(nullptr);
  EXPECT_LT(most_in_a_receive, 1000u);
  EXPECT_GT(answers, 2000u) << "the flood went on while the joiner spoke";
  ASSERT_EQ(got.size(), 200u);
  for (std::uint32_t i = 0; i < 200; ++i) ASSERT_EQ(got[i], i);
}

// The host may put a joiner out: the joiner learns that its session ended, its welcome makes no
// place again (a joiner that missed the news and speaks is told again), and the place is free
// for another.
TEST_F(Dplay, TheHostPutsAJoinerOutAndAnotherTakesItsPlace) {
  DPID hid = 0, jid = 0, kid = 0;
  IDirectPlay* h = host(2, &hid);
  IDirectPlay* j = make();
  ASSERT_EQ(join(j, &jid), DP_OK);
  dp::Address joiner_at, host_at;
  std::vector<std::uint8_t> first_word;
  link.set_tap(
      [&](const dp::Address& from, const dp::Address& to, const std::vector<std::uint8_t>& b) {
        joiner_at = from, host_at = to, first_word = b;
      });
  ASSERT_EQ(j->Send(jid, DPID_ALLPLAYERS, 0, "hi", 2), DP_OK);  // its place is its own
  link.set_tap(nullptr);
  ASSERT_EQ(next_message(h), DP_OK);
  EXPECT_TRUE(sessions(make()).empty());  // full
  EXPECT_EQ(h->DestroyPlayer(jid), DP_OK);
  EXPECT_EQ(h->DestroyPlayer(jid), DPERR_INVALIDPARAMS);
  char buf[16];
  DPID from = 0, to = 0;
  HRESULT r = DPERR_NOMESSAGES;
  for (int i = 0; i < 5 && r == DPERR_NOMESSAGES; ++i) {
    std::uint32_t size = sizeof buf;
    r = j->Receive(&from, &to, DPRECEIVE_ALL, buf, &size);
  }
  EXPECT_EQ(r, DPERR_NOCONNECTION);
  std::uint32_t size = sizeof buf;
  EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size),
            DPERR_NOMESSAGES);  // the host goes on
  int told = 0;
  link.set_tap([&](const dp::Address&, const dp::Address& to, const std::vector<std::uint8_t>& b) {
    told += to == joiner_at && b.size() > 4 && b[4] == 7;
  });
  link.forge(joiner_at, host_at, first_word);
  EXPECT_EQ(next_message(h), DPERR_NOMESSAGES);
  link.set_tap(nullptr);
  EXPECT_EQ(told, 1);
  IDirectPlay* k = make();
  EXPECT_EQ(join(k, &kid), DP_OK);
  EXPECT_NE(kid, jid);
}

// An address that joins more often than twice a second is put out and not heard for 30 s, then
// for 60 s when it does so again, whether it joins from one socket or from a new port each time:
// a flood of joins from one address cannot keep a waiting host busy; the same join sent again
// (its answer lost) is no new join. Once as long again as its last shut-out has passed, an
// offence counts as a first one.
TEST_F(Dplay, AnAddressThatKeepsJoiningIsPutOutForLongerEachTime) {
  for (bool new_ports : {false, true}) {
    SCOPED_TRACE(new_ports ? "a new port for every new join" : "one port");
    DPID hid = 0;
    IDirectPlay* h = host(16, &hid);
    const std::uint32_t number = sessions(make(), 0).at(0).dwSession;
    dp::Address flood_at;
    ASSERT_TRUE(dp::parse_address("127.0.0.9:999", 0, &flood_at));
    int answers = 0;
    link.set_tap([&](const dp::Address&, const dp::Address& to, const std::vector<std::uint8_t>&) {
      answers += to.ip == flood_at.ip;
    });
    auto heard = [&](std::uint32_t nonce) {
      if (new_ports) flood_at.port = static_cast<std::uint16_t>(1000 + nonce);
      const int before = answers;
      forged_join(h, flood_at, number, nonce);
      return answers > before;
    };
    struct Step {
      const char* what;
      std::uint32_t wait_ms;
      std::uint32_t nonce;
      bool heard;
    } steps[] = {
        {"a first join", 0, 1, true},
        {"the same join again", 0, 1, true},
        {"a second join in the same second", 0, 2, true},
        {"a third is one too many", 0, 3, false},
        {"not heard for the next 29 s", 29000, 4, false},
        {"heard again after 30 s", 1200, 5, true},
        {"a second offence: one more", 0, 6, true},
        {"a second offence: one too many", 0, 7, false},
        {"not heard after 31 s", 31000, 8, false},
        {"nor after 59 s", 28000, 9, false},
        {"heard again after 60 s", 1200, 10, true},
        {"61 s after the shut-out ended", 61000, 11, true},
        {"one more", 0, 12, true},
        {"an offence that is a first one again", 0, 13, false},
        {"not heard for 29 s", 29000, 14, false},
        {"and heard after 30 s", 1200, 15, true},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      wait_on_link(s.wait_ms);
      EXPECT_EQ(heard(s.nonce), s.heard);
    }
    // Without a place to take (the host admits nobody now), more than two new joins in a second
    // are too many: the third and later are not answered.
    ASSERT_TRUE(dp::parse_address("127.0.0.10:999", 0, &flood_at));
    ASSERT_EQ(h->EnableNewPlayers(false), DP_OK);
    answers = 0;
    for (std::uint32_t nonce : {21, 22, 23, 24}) heard(nonce);
    link.set_tap(nullptr);
    EXPECT_EQ(answers, 2);
    h->Close();
  }
}

// One place an address: of two joiners of one address that were both welcomed, the second to
// speak is told that the session ended for it; a join from an address that holds a place is not
// heard and puts the address out, and the place stays its holder's (the join may be forged).
TEST_F(Dplay, AnAddressHoldsOnePlace) {
  DPID hid = 0, aid = 0, bid = 0, cid = 0;
  IDirectPlay* h = host(16, &hid);
  joiner_ip = 0x0A000001;
  IDirectPlay* a = make();
  IDirectPlay* b = make();
  ASSERT_EQ(join(a, &aid), DP_OK);
  ASSERT_EQ(join(b, &bid), DP_OK);
  for (auto [o, id] : {std::pair{a, aid}, std::pair{b, bid}}) {
    ASSERT_EQ(o->Send(id, DPID_ALLPLAYERS, 0, "hi", 2), DP_OK);
    next_message(h);
  }
  EXPECT_EQ(next_message(b), DPERR_NOCONNECTION);
  EXPECT_EQ(next_message(a), DPERR_NOMESSAGES);
  wait_on_link(1000);
  IDirectPlay* c = make();
  EXPECT_EQ(join(c, &cid), DPERR_TIMEOUT);
  ASSERT_EQ(a->Send(aid, DPID_ALLPLAYERS, 0, "still", 5), DP_OK);
  EXPECT_EQ(next_message(h), DP_OK);
  EXPECT_EQ(next_message(a), DPERR_NOMESSAGES);
}

// 4,800 addresses join three times each within a second, each join from a port of its own: every
// one is put out, and the host, which counts 4,096 addresses at most, still hears a new one (the
// address whose count ends soonest makes room). A count ends as long again after its shut-out:
// an address of the burst that offends a minute later is put out for 30 s, not 60.
TEST_F(Dplay, AJoinTableFullOfPutOutAddressesStillHearsANewOne) {
  DPID hid = 0;
  IDirectPlay* h = host(16, &hid);
  ASSERT_EQ(h->EnableNewPlayers(false), DP_OK);  // a join that is heard is answered: refused
  const std::uint32_t number = sessions(make(), 0).at(0).dwSession;
  std::map<std::uint32_t, int> answers;  // by address
  link.set_tap([&](const dp::Address&, const dp::Address& to, const std::vector<std::uint8_t>&) {
    ++answers[to.ip];
  });
  std::uint32_t nonce = 0;
  auto join = [&](std::uint32_t ip) {
    ++nonce;
    forged_join(h, {ip, static_cast<std::uint16_t>(1000 + nonce % 60000)}, number, nonce);
  };
  constexpr std::uint32_t kFirst = 0x0A000001, kLast = kFirst + 4799, kNew = 0x0B000001;
  for (std::uint32_t ip = kFirst; ip <= kLast; ++ip) {
    for (int i = 0; i < 3; ++i) join(ip);
    if (ip == kFirst) wait_on_link(100);  // the first address's count ends before the others'
  }
  int heard_twice = 0;
  for (std::uint32_t ip = kFirst; ip <= kLast; ++ip) heard_twice += answers[ip] == 2;
  EXPECT_EQ(heard_twice, 4800);
  join(kNew);
  EXPECT_EQ(answers[kNew], 1) << "a new address is heard";
  join(kFirst);
  EXPECT_EQ(answers[kFirst], 3) << "the address whose count ended soonest made room";
  join(kLast);
  EXPECT_EQ(answers[kLast], 2) << "the last put out is still not heard";
  wait_on_link(61000);
  for (int i = 0; i < 3; ++i) join(kLast);
  EXPECT_EQ(answers[kLast], 4) << "heard again; its third join puts it out anew";
  wait_on_link(29000);
  join(kLast);
  EXPECT_EQ(answers[kLast], 4) << "not heard for 29 s";
  wait_on_link(1200);
  join(kLast);
  EXPECT_EQ(answers[kLast], 5) << "heard after 30 s: a first offence again";
  link.set_tap(nullptr);
}

// A welcomed joiner's place waits for its first word: 200 joins from addresses of their own that
// never answer their welcomes, coming meanwhile, neither put it out nor take a place, and the
// session is listed as open while a place can be had. Of two welcomed joiners for the last place,
// the first to speak has it; the other is told that the session ended for it.
TEST_F(Dplay, AWelcomedJoinerKeepsItsPlaceThroughAFloodOfJoinsThatNeverAnswer) {
  DPID hid = 0, xid = 0, yid = 0, zid = 0;
  IDirectPlay* h = host(3, &hid);
  auto from = [&](std::uint32_t address) {
    joiner_ip = address;
    return make();
  };
  auto speak = [&](IDirectPlay* o, DPID id) {
    EXPECT_EQ(o->Send(id, DPID_ALLPLAYERS, 0, "hi", 2), DP_OK);
    return next_message(h) == DP_OK;
  };
  auto left = [](IDirectPlay* o) { return next_message(o) == DPERR_NOCONNECTION; };
  IDirectPlay* x = from(0x0A000001);
  ASSERT_EQ(join(x, &xid), DP_OK);
  EXPECT_TRUE(speak(x, xid));
  IDirectPlay* y = from(0x0A000002);
  ASSERT_EQ(join(y, &yid), DP_OK);
  const std::uint32_t number = sessions(from(0x0A000009), 0).at(0).dwSession;
  for (std::uint32_t i = 0; i < 200; ++i)
    forged_join(h, {0x0B000001 + i, static_cast<std::uint16_t>(2000 + i)}, number, i + 1);
  EXPECT_EQ(sessions(from(0x0A000009)).size(), 1u) << "a place can be had";
  IDirectPlay* z = from(0x0A000003);
  ASSERT_EQ(join(z, &zid), DP_OK);
  EXPECT_TRUE(speak(y, yid));
  EXPECT_FALSE(left(y));
  EXPECT_FALSE(left(x));
  EXPECT_FALSE(speak(z, zid));
  EXPECT_TRUE(left(z));
  EXPECT_TRUE(sessions(from(0x0A000009)).empty()) << "every place is held";
  IDirectPlay* w = from(0x0A000004);
  auto all = sessions(w, 0);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(w->Open(all[0], DPOPEN_OPENSESSION), DPERR_CANTCREATESESSION);
  EXPECT_FALSE(left(x));
  EXPECT_FALSE(left(y));
}

// A welcomed joiner's keyed datagram that no player here gets, one for a player the host does not
// have or one too big to pass on, makes no place: the host's owner, which hears the first word of
// every joiner that holds one, would not hear it. The session stays open and the joiner's claim
// stays good: its word to the host's players then makes its place.
TEST_F(Dplay, AKeyedWordThatNoPlayerHereGetsMakesNoPlace) {
  struct Case {
    const char* what;
    DPID to;
    std::size_t size;
  };
  const Case cases[] = {
      {"for a player the host does not have", 0x0BAD0001, 2},
      {"too big to pass on", DPID_ALLPLAYERS, 1025},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DPID hid = 0, jid = 0;
    IDirectPlay* h = host(2, &hid);
    IDirectPlay* j = make();
    dp::Address host_at, joiner_at;
    std::uint32_t number = 0;
    std::uint64_t key = 0;
    link.set_tap(
        [&](const dp::Address& from, const dp::Address& to, const std::vector<std::uint8_t>& b) {
          if (b.size() != 29 || b[4] != 4) return;  // a welcome: number, nonce, id, host's id, key
          host_at = from, joiner_at = to;
          for (int i = 3; i >= 0; --i) number = number << 8 | b[5 + i];
          for (int i = 7; i >= 0; --i) key = key << 8 | b[21 + i];
        });
    ASSERT_EQ(join(j, &jid), DP_OK);
    link.set_tap(nullptr);
    ASSERT_NE(key, 0u);
    link.forge(joiner_at, host_at,
               datagram(6, number, key, true, {jid, c.to}, std::string(c.size, 'w')));
    EXPECT_EQ(next_message(h), DPERR_NOMESSAGES);
    int players = 0;
    h->EnumPlayers([](DPID, const char*, void* n) { return ++*static_cast<int*>(n), true; },
                   &players);
    EXPECT_EQ(players, 1);
    EXPECT_EQ(sessions(make()).size(), 1u) << "the place is free";
    ASSERT_EQ(j->Send(jid, DPID_ALLPLAYERS, 0, "real", 4), DP_OK);
    EXPECT_EQ(next_message(h), DP_OK);
    EXPECT_TRUE(sessions(make()).empty()) << "the joiner's word took the place";
    h->Close();
    j->Close();
  }
}

TEST(DplayAddress, TypedAddresses) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t ip;
    std::uint16_t port;
  };
  // clang-format off
  const Case cases[] = {
      {"127.0.0.1", true, 0x7F000001, 47624}, {"127.0.0.1:5000", true, 0x7F000001, 5000},
      {" 10.0.0.2 ", true, 0x0A000002, 47624}, {"127.0.0.1:0", false, 0, 0},
      {"127.0.0.1:70000", false, 0, 0},       {"127.0.0.1:", false, 0, 0},
      {"", false, 0, 0},                      {":5000", false, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    dp::Address a;
    EXPECT_EQ(dp::parse_address(c.text, 47624, &a), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(a.ip, c.ip) << c.text;
      EXPECT_EQ(a.port, c.port) << c.text;
    }
  }
}

// Over real sockets on loopback: the host serves on a thread of its own, as another machine.
TEST(DplayUdp, AJoinerFindsJoinsAndTalksToAHostOnLoopback) {
  const std::uint16_t port = vz::test::free_udp_port();
  ASSERT_NE(port, 0);
  const std::string at = "127.0.0.1:" + std::to_string(port);
  // Hosts listen on the provider's port, which the environment sets.
  setenv("VZ_DPLAY_PORT", std::to_string(port).c_str(), 1);
  IDirectPlay* h = nullptr;
  ASSERT_EQ(DirectPlayCreate(dp::kUdpProvider, &h, nullptr), DP_OK);
  DPSESSIONDESC d;
  d.guidApplication = kApp;
  d.dwMaxPlayers = 2;
  d.sessionName = "VZQuenary_udp";
  ASSERT_EQ(h->Open(d, DPOPEN_CREATESESSION), DP_OK);
  DPID hid = 0;
  ASSERT_EQ(h->CreatePlayer(&hid, "Player", "VZQuen Player", nullptr), DP_OK);
  std::atomic<bool> stop{false}, arrived{false};
  std::string got;
  std::thread serve([&] {
    char buf[64];
    while (!stop) {
      std::uint32_t size = sizeof buf;
      DPID from = 0, to = 0;
      if (h->Receive(&from, &to, DPRECEIVE_ALL, buf, &size) == DP_OK && !arrived) {
        got.assign(buf, size);
        arrived = true;
      }
    }
  });
  IDirectPlay* j = nullptr;
  ASSERT_EQ(DirectPlayCreate(dp::kUdpProvider, &j, nullptr), DP_OK);
  ASSERT_EQ(j->SetHostAddress(at.c_str()), DP_OK);
  // The host's thread answers when it is given a core: on a loaded machine a look of 100 ms may
  // end first, and the joiner looks again, as its user would.
  std::vector<DPSESSIONDESC> found;
  for (int look = 0; look < 50 && found.empty(); ++look) found = sessions(j);
  DPID jid = 0;
  bool joined = found.size() == 1 && j->Open(found[0], DPOPEN_OPENSESSION) == DP_OK &&
                j->CreatePlayer(&jid, "Player", "VZQuen Player", nullptr) == DP_OK;
  if (joined) j->Send(jid, DPID_ALLPLAYERS, 0, "ping", 4);
  for (int i = 0; i < 2000 && !arrived; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  stop = true;
  serve.join();
  unsetenv("VZ_DPLAY_PORT");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].sessionName, "VZQuenary_udp");
  EXPECT_TRUE(joined);
  EXPECT_EQ(got, "ping");
  j->Release();
  h->Release();
}

// The enumeration waits its whole time however much traffic arrives: a host that answers after
// 300 ms, while junk reaches the enquirer every 2 ms, is found. The enumeration's 3 s leave the
// host's thread seconds to spare on a loaded machine.
TEST(DplayUdp, ASlowHostIsFoundThroughAFloodOfJunk) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  const std::string at = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  std::thread slow_host([fd] {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return;
    std::uint8_t enquiry[64];
    sockaddr_in from{};
    socklen_t flen = sizeof from;
    if (::recvfrom(fd, enquiry, sizeof enquiry, 0, reinterpret_cast<sockaddr*>(&from), &flen) < 21)
      return;
    auto to = [&](const std::vector<std::uint8_t>& b) {
      ::sendto(fd, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&from), flen);
    };
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300)) {
      to({'j', 'u', 'n', 'k'});
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<std::uint8_t> answer = {'V', 'Z', 'D', 'P', 2};
    answer.insert(answer.end(), kApp.bytes, kApp.bytes + 16);
    for (std::uint32_t w : {0x1234u, 2u, 1u})
      for (int i = 0; i < 4; ++i) answer.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    answer.insert(answer.end(), {1, 4, 0, 's', 'l', 'o', 'w'});
    to(answer);
  });
  IDirectPlay* j = nullptr;
  ASSERT_EQ(DirectPlayCreate(dp::kUdpProvider, &j, nullptr), DP_OK);
  ASSERT_EQ(j->SetHostAddress(at.c_str()), DP_OK);
  DPSESSIONDESC d;
  d.guidApplication = kApp;
  std::vector<std::string> names;
  j->EnumSessions(
      d, 3000,
      [](const DPSESSIONDESC& s, void* c) {
        static_cast<std::vector<std::string>*>(c)->push_back(s.sessionName);
        return true;
      },
      &names, DPENUMSESSIONS_AVAILABLE);
  slow_host.join();
  ::close(fd);
  j->Release();
  EXPECT_EQ(names, std::vector<std::string>{"slow"});
}

// A raw socket on loopback address `ip` (any port): what a flood sends from.
int socket_at(std::uint32_t ip) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(ip);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void send_to_port(int fd, std::uint16_t port, const std::vector<std::uint8_t>& b) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  ::sendto(fd, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

// A UDP host waiting on a free loopback port for up to 15 joiners, served on the test's thread
// (serve) or, as another machine's, on a thread of its own between start and stop. It notes a
// joiner's "ping".
class UdpHost {
 public:
  bool open(const std::string& name = "VZQuenary_flooded") {
    port_ = vz::test::free_udp_port();
    if (port_ == 0) return false;
    setenv("VZ_DPLAY_PORT", std::to_string(port_).c_str(), 1);  // hosts listen there
    if (DirectPlayCreate(dp::kUdpProvider, &h_, nullptr) != DP_OK) return false;
    DPSESSIONDESC d;
    d.guidApplication = kApp;
    d.dwMaxPlayers = 16;
    d.sessionName = name;
    DPID id = 0;
    return h_->Open(d, DPOPEN_CREATESESSION) == DP_OK &&
           h_->CreatePlayer(&id, "Player", "VZQuen Player", nullptr) == DP_OK;
  }
  ~UdpHost() {
    stop();
    if (h_) h_->Release();
    unsetenv("VZ_DPLAY_PORT");
  }
  std::uint16_t port() const { return port_; }
  // One look, as the game's each frame: takes messages until none is waiting (or a receive has
  // read as much as it reads at once), noting them in `heard`.
  void serve() {
    for (;;) {
      char buf[64];
      std::uint32_t size = sizeof buf;
      DPID from = 0, to = 0;
      if (h_->Receive(&from, &to, DPRECEIVE_ALL, buf, &size) != DP_OK) return;
      heard.emplace_back(buf, size);
      if (heard.back() == "ping") pinged = true;
    }
  }
  void start() {
    serving_ = std::thread([this] {
      while (!stopping_) serve();
    });
  }
  void stop() {
    stopping_ = true;
    if (serving_.joinable()) serving_.join();
  }
  // The session's number, as anyone may ask it (served here).
  std::uint32_t number() {
    const int fd = socket_at(INADDR_LOOPBACK);
    const std::vector<std::uint8_t> enquiry = enquiry_datagram();
    std::uint32_t n = 0;
    for (int tries = 0; fd >= 0 && n == 0 && tries < 100; ++tries) {
      send_to_port(fd, port_, enquiry);
      serve();
      pollfd p{fd, POLLIN, 0};
      std::uint8_t b[300];
      if (::poll(&p, 1, 100) <= 0 || ::recv(fd, b, sizeof b, 0) < 25) continue;
      n = b[21] | b[22] << 8 | b[23] << 16 | static_cast<std::uint32_t>(b[24]) << 24;
    }
    if (fd >= 0) ::close(fd);
    return n;
  }
  // The places joiners hold (not while served on its thread).
  int places() {
    int players = 0;
    h_->EnumPlayers([](DPID, const char*, void* c) { return ++*static_cast<int*>(c), true; },
                    &players);
    return players - 1;
  }
  std::atomic<bool> pinged{false};
  std::vector<std::string> heard;  // not while served on its thread

 private:
  IDirectPlay* h_ = nullptr;
  std::uint16_t port_ = 0;
  std::thread serving_;
  std::atomic<bool> stopping_{false};
};

// The real joiner, on 127.0.0.1: looks for the session, joins it and says "ping" until the host
// has it, looking again (as its user would) when a look finds nothing or the join fails.
bool real_joiner_gets_through(UdpHost& host) {
  const std::string at = "127.0.0.1:" + std::to_string(host.port());
  for (int look = 0; look < 5 && !host.pinged; ++look) {
    IDirectPlay* j = nullptr;
    if (DirectPlayCreate(dp::kUdpProvider, &j, nullptr) != DP_OK) return false;
    DPID jid = 0;
    auto found = j->SetHostAddress(at.c_str()) == DP_OK
                     ? sessions(j, DPENUMSESSIONS_AVAILABLE, 1000)
                     : std::vector<DPSESSIONDESC>{};
    if (found.size() == 1 && j->Open(found[0], DPOPEN_OPENSESSION) == DP_OK &&
        j->CreatePlayer(&jid, "Player", "VZQuen Player", nullptr) == DP_OK) {
      for (int i = 0; i < 1200 && !host.pinged; ++i) {
        j->Send(jid, DPID_ALLPLAYERS, 0, "ping", 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
    }
    j->Release();
  }
  return host.pinged;
}

// One address floods a waiting host with joins, each from a new port, at about 4,000 a second:
// it holds no place for long, and the real joiner finds the session, joins and is heard.
TEST(DplayUdp, AJoinFloodFromChangingPortsDoesNotKeepTheRealJoinerOut) {
  UdpHost host;
  ASSERT_TRUE(host.open());
  const std::uint32_t number = host.number();
  ASSERT_NE(number, 0u);
  constexpr std::uint32_t kFlood = 0x7F000002;
  std::atomic<std::uint32_t> nonce{0};
  auto flood_join = [&] {
    const int fd = socket_at(kFlood);
    if (fd < 0) return;
    send_to_port(fd, host.port(), join_datagram(number, ++nonce));
    ::close(fd);
  };
  // Its first 40 joins are served here (none is lost): they leave it no place.
  for (int i = 0; i < 40; ++i) flood_join();
  host.serve();
  EXPECT_EQ(host.places(), 0);
  // It goes on while the real joiner looks, joins and talks.
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    while (!stop) {
      flood_join();
      std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
  });
  host.start();
  EXPECT_TRUE(real_joiner_gets_through(host));
  stop = true;
  flood.join();
  host.stop();
  EXPECT_GT(nonce.load(), 40u);
}

// A burst of 14,400 joins: 4,800 addresses, each from a port of its own, join three times. Every
// one of them is put out, and the host still hears the real joiner, an address it has not seen.
TEST(DplayUdp, AJoinBurstFromThousandsOfAddressesLeavesTheHostHearingANewOne) {
  UdpHost host;
  ASSERT_TRUE(host.open());
  const std::uint32_t number = host.number();
  ASSERT_NE(number, 0u);
  std::uint32_t nonce = 0;
  for (std::uint32_t a = 0; a < 4800; ++a) {
    const int fd = socket_at(0x7F010001 + a);  // 127.1.0.1 on
    ASSERT_GE(fd, 0);
    for (int i = 0; i < 3; ++i) send_to_port(fd, host.port(), join_datagram(number, ++nonce));
    ::close(fd);
    if (a % 16 == 15) host.serve();  // before the socket's buffer could overflow
  }
  host.serve();
  EXPECT_EQ(host.places(), 0);
  host.start();
  EXPECT_TRUE(real_joiner_gets_through(host));
  host.stop();
}

// Loopback between the real joiner and a host: a network that passes everything on, and that runs
// `at_welcome` before it passes on the host's welcome (as a flood may reach the host while the
// welcome is on its way).
class Relay {
 public:
  Relay(std::uint16_t host_port, std::function<void()> at_welcome)
      : host_port_(host_port), at_welcome_(std::move(at_welcome)) {}
  ~Relay() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  bool open() {
    fd_ = socket_at(INADDR_LOOPBACK);
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return false;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
    return true;
  }
  // Where the joiner looks for the host.
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  void run() {
    sockaddr_in joiner{};
    bool joiner_known = false;
    while (!stopping_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      std::uint8_t b[2048];
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = ::recvfrom(fd_, b, sizeof b, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) continue;
      const std::vector<std::uint8_t> bytes(b, b + n);
      if (ntohs(from.sin_port) != host_port_) {
        joiner = from;
        joiner_known = true;
        send_to_port(fd_, host_port_, bytes);
        continue;
      }
      if (!joiner_known) continue;
      if (n > 4 && b[4] == 4) at_welcome_();
      ::sendto(fd_, b, n, 0, reinterpret_cast<sockaddr*>(&joiner), sizeof joiner);
    }
  }
  std::uint16_t host_port_;
  std::function<void()> at_welcome_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
};

// Joins from 6,000 addresses of 127.2/16 without let, each from a socket of its own and each
// address under the bound (about 8,000 a second at most: one join per address in 0.75 s), and
// from 100 more addresses of 127.3/16 while each welcome is on its way to the real joiner: none
// of them ever answers its welcome. The real joiner's first join is answered, it keeps its place
// until its first word, and it is heard; the flood holds no place.
TEST(DplayUdp, AWelcomedJoinerKeepsItsPlaceThroughAJoinFloodFromThousandsOfAddresses) {
  UdpHost host;
  ASSERT_TRUE(host.open());
  const std::uint32_t number = host.number();
  ASSERT_NE(number, 0u);
  std::atomic<std::uint32_t> nonce{0}, flooded{0}, burst_from{0x7F030001};
  auto flood_join = [&](std::uint32_t ip) {
    const int fd = socket_at(ip);
    if (fd < 0) return;
    send_to_port(fd, host.port(), join_datagram(number, ++nonce));
    ::close(fd);
  };
  Relay relay(host.port(), [&] {
    for (int i = 0; i < 100; ++i) flood_join(burst_from++);
  });
  ASSERT_TRUE(relay.open());
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    for (std::uint32_t i = 0; !stop; ++i) {
      flood_join(0x7F020001 + i % 6000);
      ++flooded;
      if (i % 8 == 7) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  host.start();
  for (int i = 0; i < 20000 && flooded < 1000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::uint32_t flooded_before = flooded;
  // The real joiner looks, joins and says "ping" until the host has it or it learns that the
  // session ended for it; it looks again (as its user would) only when a look finds nothing or
  // its join goes unanswered.
  bool welcomed = false, put_out = false;
  IDirectPlay* j = nullptr;  // kept until the host has stopped: its leaving would end its place
  for (int look = 0; look < 3 && !welcomed; ++look) {
    if (j) j->Release();
    if (DirectPlayCreate(dp::kUdpProvider, &j, nullptr) != DP_OK) break;
    std::vector<DPSESSIONDESC> found;
    if (j->SetHostAddress(relay.address().c_str()) == DP_OK)
      found = sessions(j, DPENUMSESSIONS_AVAILABLE, 300);
    DPID jid = 0;
    welcomed = found.size() == 1 && j->Open(found[0], DPOPEN_OPENSESSION) == DP_OK &&
               j->CreatePlayer(&jid, "Player", "VZQuen Player", nullptr) == DP_OK;
    for (int i = 0; welcomed && i < 300 && !host.pinged && !put_out; ++i) {
      j->Send(jid, DPID_ALLPLAYERS, 0, "ping", 4);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      char buf[16];
      std::uint32_t size = sizeof buf;
      DPID from = 0, to = 0;
      put_out = j->Receive(&from, &to, DPRECEIVE_ALL, buf, &size) == DPERR_NOCONNECTION;
    }
  }
  stop = true;
  flood.join();
  host.stop();
  if (j) j->Release();
  EXPECT_GE(flooded_before, 1000u);
  EXPECT_GT(flooded.load(), flooded_before) << "the flood went on while the joiner joined";
  EXPECT_TRUE(welcomed);
  EXPECT_GT(burst_from.load(), 0x7F030001u) << "the welcome came through the relay";
  EXPECT_FALSE(put_out);
  EXPECT_TRUE(host.pinged);
  EXPECT_EQ(host.places(), 1);
}

// 150 enquiries from addresses of 127.6/16 wait ahead of the joiner's message. One look at the
// network answers at most 64 of them and ends, so a flood that comes faster than the host reads
// cannot hold it; the looks after it answer every one and then take the joiner's message.
TEST(DplayUdp, WhatWaitsIsReadOverSeveralLooksInOrderNoneLost) {
  UdpHost host;
  ASSERT_TRUE(host.open());
  host.start();
  IDirectPlay* j = nullptr;
  ASSERT_EQ(DirectPlayCreate(dp::kUdpProvider, &j, nullptr), DP_OK);
  DPID jid = 0;
  std::vector<DPSESSIONDESC> found;
  if (j->SetHostAddress(("127.0.0.1:" + std::to_string(host.port())).c_str()) == DP_OK)
    found = sessions(j, DPENUMSESSIONS_AVAILABLE, 300);
  const bool joined = found.size() == 1 && j->Open(found[0], DPOPEN_OPENSESSION) == DP_OK &&
                      j->CreatePlayer(&jid, "Player", "VZQuen Player", nullptr) == DP_OK;
  if (joined) j->Send(jid, DPID_ALLPLAYERS, 0, "ping", 4);
  for (int i = 0; i < 200 && !host.pinged; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  host.stop();
  ASSERT_TRUE(host.pinged);
  int fds[150];
  for (std::uint32_t i = 0; i < 150; ++i) {
    fds[i] = socket_at(0x7F060001 + i);
    ASSERT_GE(fds[i], 0);
    send_to_port(fds[i], host.port(), enquiry_datagram(53));
  }
  j->Send(jid, DPID_ALLPLAYERS, 0, "behind", 6);
  int answered = 0;
  auto count_answers = [&] {
    for (int fd : fds) {
      std::uint8_t b[512];
      while (::recv(fd, b, sizeof b, MSG_DONTWAIT) > 0) ++answered;
    }
  };
  host.serve();
  count_answers();
  const int first_look = answered;
  for (int look = 0; look < 100 && (answered < 150 || host.heard.size() < 2); ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    host.serve();
    count_answers();
  }
  for (int fd : fds) ::close(fd);
  j->Release();
  EXPECT_GT(first_look, 0);
  EXPECT_LE(first_look, 64);
  EXPECT_EQ(answered, 150);
  EXPECT_EQ(host.heard, (std::vector<std::string>{"ping", "behind"}));
}

// An enquiry is answered only when it is at least as long as the answer, so a forged source
// address is sent no more bytes than were sent in its name (the longest session name would turn
// 21 bytes into 291). Each length is asked from 40 addresses of 127.7/16; the real joiner's look,
// whose enquiry is as long as the longest answer, still finds the session.
TEST(DplayUdp, AnEnquiryIsNeverAnsweredWithMoreBytesThanItHad) {
  struct Case {
    const char* what;
    std::size_t name, enquiry, answer;  // answer 0: none
  };
  const Case cases[] = {
      {"a bare enquiry", 17, 21, 0},
      {"one byte shorter than the answer", 17, 52, 0},
      {"as long as the answer", 17, 53, 53},
      {"the joiner's enquiry", 17, 291, 53},
      {"a bare enquiry, the longest name", 255, 21, 0},
      {"one byte shorter than the longest answer", 255, 290, 0},
      {"the joiner's enquiry, the longest name", 255, 291, 291},
  };
  std::uint32_t ip = 0x7F070001;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UdpHost host;
    const std::string name(c.name, 'n');
    ASSERT_TRUE(host.open(name));
    int fds[40];
    for (int& fd : fds) {
      fd = socket_at(ip++);
      ASSERT_GE(fd, 0);
      send_to_port(fd, host.port(), enquiry_datagram(c.enquiry));
    }
    // A joiner's enquiry after them: once it is answered, so are they.
    const int last = socket_at(ip++);
    ASSERT_GE(last, 0);
    send_to_port(last, host.port(), enquiry_datagram());
    pollfd p{last, POLLIN, 0};
    for (int tries = 0; tries < 100 && p.revents == 0; ++tries) {
      host.serve();
      ::poll(&p, 1, 10);
    }
    EXPECT_TRUE(p.revents & POLLIN);
    int answered = 0;
    for (int fd : fds) {
      std::uint8_t b[512];
      const ssize_t n = ::recv(fd, b, sizeof b, MSG_DONTWAIT);
      ::close(fd);
      if (n < 0) continue;
      ++answered;
      EXPECT_EQ(static_cast<std::size_t>(n), c.answer);
    }
    ::close(last);
    EXPECT_EQ(answered, c.answer ? 40 : 0);
    if (c.enquiry != 291) continue;
    host.start();
    IDirectPlay* j = nullptr;
    ASSERT_EQ(DirectPlayCreate(dp::kUdpProvider, &j, nullptr), DP_OK);
    std::vector<DPSESSIONDESC> found;
    if (j->SetHostAddress(("127.0.0.1:" + std::to_string(host.port())).c_str()) == DP_OK)
      found = sessions(j, DPENUMSESSIONS_AVAILABLE, 300);
    host.stop();
    j->Release();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].sessionName, name);
  }
}

}  // namespace
