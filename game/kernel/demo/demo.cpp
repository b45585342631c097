// A headless walk through the scheduler: a clock process ticks, a runner sleeps inside a called
// routine, and a referee restarts the runner at a named label when it sees where it sleeps.
#include <cstdio>

#include "game/kernel/lockup.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "host/machine/code.h"
#include "host/machine/machine.h"

namespace vz {
namespace {

void say(const char* who, const char* what) {
  std::printf("tick %3d  %-8s %s\n", tick.get(), who, what);
}

// The sleep suspends the whole runner process, not just this routine. The return into runner stays
// on the process stack meanwhile, so VZ_RETS finds it after waking.
VZ_ROUTINE(jog) {
  VZ_BEGIN(jog);
  say("runner", "jogs (a routine that sleeps, called with jsrp)");
  VZ_SLEEP(3);
  say("runner", "back from the jog");
  VZ_RETS;
  VZ_END;
}

// The stack top is the return the referee pushed, so VZ_RETS leads to runner_done and not back
// into runner's loop.
VZ_ROUTINE(runner_rest) {
  VZ_BEGIN(runner_rest);
  std::printf("tick %3d  runner   restarted at runner_rest, stack top = %s\n", tick.get(),
              code_name(stack_word(rA13, 0)).c_str());
  VZ_RETS;
  VZ_END;
}

VZ_ROUTINE(runner_done) {
  VZ_BEGIN(runner_done);
  say("runner", "rested; ends itself");
  VZ_SUCIDE;
  VZ_END;
}

VZ_ROUTINE(runner) {
  VZ_BEGIN(runner);
  for (;;) {
    VZ_JSRP(a_jog);
    VZ_SLEEP(2);
  }
  VZ_END;
}

VZ_ROUTINE(referee) {
  VZ_BEGIN(referee);
  // The runner's cycle is 3 ticks of jog and 2 of rest, so its second jog covers ticks 5 to 8
  // after the start. Waking after 7 catches it asleep inside jog.
  VZ_SLEEP(7);
  // The search answers in rZ, set when no process has the id, and rA0 holds the process otherwise.
  existp(2, 0xFFFF);
  if (!rZ) {
    std::printf("tick %3d  referee  runner sleeps at %s\n", tick.get(),
                code_name(proc(rA0).pwake).c_str());
    repoint(rA0, a_runner_rest);
    push_return(rA0, a_runner_done);
    say("referee", "re-pointed the runner at runner_rest, return runner_done");
  }
  // Neither runner_rest nor runner_done sleeps, so five ticks are enough for the runner to end
  // before the second search.
  VZ_SLEEP(5);
  existp(2, 0xFFFF);
  say("referee", rZ ? "the runner is gone; the referee ends" : "the runner is still there");
  VZ_SUCIDE;
  VZ_END;
}

VZ_ROUTINE(clock_proc) {
  VZ_BEGIN(clock_proc);
  for (;;) {
    random();
    std::printf("tick %3d  clock    random %08X\n", tick.get(), static_cast<u32>(rA0));
    VZ_SLEEP(4);
  }
  VZ_END;
}

// From main there is no running process to insert after, so the list head stands in for one in
// rA13.
void start(u32 id, u32 at) {
  rA13 = active.addr();
  new_process(id, at);
}

}  // namespace
}  // namespace vz

int main() {
  using namespace vz;
  machine_boot();
  pinit();
  rand_seed();
  start(1, a_clock_proc);
  start(2, a_runner);
  start(3, a_referee);
  // Sixteen rounds outlast the referee's 7 + 5 ticks, so only the endless clock, id 1, should
  // remain in the list printed below.
  for (int frame = 0; frame < 16; ++frame) dispatch_checked();
  std::printf("processes left: ");
  for (u32 p = active.get(); p; p = proc(p).plink) std::printf("%d ", proc(p).procid);
  std::printf("\n");
  return 0;
}
