// goal_run on the Qt backend (tools/goal_run/goal_run.h says what it does).
#include "tools/common/run_game.h"
#include "tools/goal_run/goal_run.h"

int main(int argc, char** argv) {
  tools::RunGameWith<tools::GoalRun>("goal_run", argv[0], tools::ParseGoalRunArgs(argc, argv));
}
