/*
 * Checks delivery of typed records to registered handlers, above all when handlers change the bus
 * while it is delivering. A handler is filed under a record type and an owner address, and that
 * address is what later removes it; the tests mostly use the addresses of local variables. Send
 * runs the handlers before it returns, so results are compared straight afterwards, often as a
 * list of strings in call order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/event_bus.h"
#include "support/engine_test.h"

namespace {

struct Ping {
  int value = 0;
};
struct Pong {
  int value = 0;
};

class EventBusTest : public testing_support::EngineTest {
 protected:
  engine::EventBus& bus() { return engine::EventBus::Of(); }
  std::vector<std::string> calls;
};

TEST_F(EventBusTest, RecordWithNoHandlerIsDropped) {
  Ping p{1};
  bus().Send(p);
  EXPECT_EQ(bus().HandlerCount<Ping>(), 0u);
}

TEST_F(EventBusTest, DeliversToEveryHandlerOfExactlyThatType) {
  int a = 0, b = 0, pongs = 0;
  bus().Register<Ping>(&a, [&](Ping& p) { a += p.value; });
  bus().Register<Ping>(&b, [&](Ping& p) { b += p.value; });
  // Shares its owner with a Ping handler, so a bus that delivered by owner rather than by type
  // would raise pongs.
  bus().Register<Pong>(&a, [&](Pong&) { ++pongs; });
  bus().Send(Ping{3});
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(pongs, 0);
}

TEST_F(EventBusTest, UnregisteringDuringASend) {
  struct Case {
    const char* name;
    bool removeSelf;
    std::vector<std::string> expected;
  };
  for (const Case& c :
       {Case{"itself", true, {"first", "second"}}, Case{"the next one", false, {"first"}}}) {
    SCOPED_TRACE(c.name);
    calls.clear();
    int first = 0, second = 0;
    bus().Register<Ping>(&first, [&, c](Ping&) {
      calls.push_back("first");
      // The first handler removes either itself while it is running, or the second before its turn
      // has come. In the latter case the second must be skipped in this very send.
      bus().Unregister<Ping>(c.removeSelf ? static_cast<void*>(&first)
                                          : static_cast<void*>(&second));
    });
    bus().Register<Ping>(&second, [&](Ping&) { calls.push_back("second"); });
    bus().Send(Ping{});
    EXPECT_EQ(calls, c.expected);
    // Owners and captured counters are locals of this iteration, so no handler may stay registered
    // past it. One of the two calls is for an owner that has already been removed.
    bus().UnregisterAll(&first);
    bus().UnregisterAll(&second);
  }
}

TEST_F(EventBusTest, HandlerAddedDuringASendWaitsForTheNextSend) {
  int owner = 0, late = 0, lateCalls = 0;
  bus().Register<Ping>(&owner, [&](Ping&) {
    // Registers the late handler only once; otherwise the number of calls could grow with further
    // sends.
    if (lateCalls == 0 && late == 0) {
      late = 1;
      bus().Register<Ping>(&late, [&](Ping&) { ++lateCalls; });
    }
  });
  bus().Send(Ping{});
  EXPECT_EQ(lateCalls, 0);
  bus().Send(Ping{});
  EXPECT_EQ(lateCalls, 1);
}

TEST_F(EventBusTest, NestedSendsAreDeliveredInsideTheOuterOne) {
  int owner = 0;
  bus().Register<Ping>(&owner, [&](Ping& p) {
    calls.push_back("ping " + std::to_string(p.value));
    // Sending ping 2 from inside ping 1 runs its whole handler, including pong 2, before ping 1
    // goes on to send its own pong.
    if (p.value < 2) bus().Send(Ping{p.value + 1});
    bus().Send(Pong{p.value});
    calls.push_back("ping done " + std::to_string(p.value));
  });
  bus().Register<Pong>(&owner,
                       [&](Pong& p) { calls.push_back("pong " + std::to_string(p.value)); });
  bus().Send(Ping{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"ping 1", "ping 2", "pong 2", "ping done 2", "pong 1",
                                             "ping done 1"}));
}

// Record types first used inside a send: the bus makes room for them as it delivers.
template <int N>
struct Fresh {};

TEST_F(EventBusTest, HandlerMayRegisterForNewRecordTypesDuringASend) {
  int owner = 0, later = 0, fresh = 0;
  bus().Register<Ping>(&owner, [&](Ping&) {
    calls.push_back("first");
    // Four new types are registered while the Ping handlers are being walked, and "second" must
    // still be reached afterwards. If room for new types moved the list in use, that walk would
    // break.
    bus().Register<Fresh<0>>(&owner, [&](Fresh<0>&) { ++fresh; });
    bus().Register<Fresh<1>>(&owner, [&](Fresh<1>&) { ++fresh; });
    bus().Register<Fresh<2>>(&owner, [&](Fresh<2>&) { ++fresh; });
    bus().Register<Fresh<3>>(&owner, [&](Fresh<3>&) { ++fresh; });
    bus().Send(Fresh<3>{});
  });
  bus().Register<Ping>(&later, [&](Ping&) { calls.push_back("second"); });
  bus().Send(Ping{});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(fresh, 1);
  bus().Send(Fresh<0>{});
  EXPECT_EQ(fresh, 2);
}

TEST_F(EventBusTest, HandlerMayDestroyTheOwnerOfTheNextHandlerDuringASend) {
  // A brick being broken unregisters while the same record is being delivered.
  struct Brick {
    engine::EventBus* bus;
    std::vector<std::string>* log;
    std::string name;
    void Listen() {
      // Captures this and uses it as the owner, so a Brick must not move after Listen. That is why
      // Listen is called on the heap object and not on the temporary it is built from.
      bus->Register<Ping>(this, [this](Ping&) { log->push_back(name); });
    }
    ~Brick() { bus->UnregisterAll(this); }
  };
  auto a = std::make_unique<Brick>(Brick{&bus(), &calls, "a"});
  auto b = std::make_unique<Brick>(Brick{&bus(), &calls, "b"});
  a->Listen();
  int killer = 0;
  bus().Register<Ping>(&killer, [&](Ping&) { b.reset(); });
  // Registered after the killer, so b is destroyed just before its turn. Its destructor
  // unregisters it, and the bus must not call into the freed object.
  b->Listen();
  bus().Send(Ping{});
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventBusTest, SubscriptionTokenUnregistersWhenDropped) {
  int n = 0;
  {
    // No owner address is given; the token holds the registration and ends it when this scope
    // closes, so the second send is not counted.
    auto sub = engine::EventSubscription::Make<Ping>(bus(), [&](Ping&) { ++n; });
    bus().Send(Ping{});
  }
  bus().Send(Ping{});
  EXPECT_EQ(n, 1);
}

}  // namespace
