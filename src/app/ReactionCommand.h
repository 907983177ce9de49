#pragma once
// torvane --reaction 'Fe + O2 = Fe2O3' [--amount 'Fe=10 g' ...]: the balanced reaction and its
// table, tab-separated, on standard output; why it cannot be balanced, or what is wrong with an
// amount, on standard error with exit status 1. Only a first argument that begins with
// "--reaction" comes here; every other command line keeps the one-shot calculation.

namespace torvane {

bool IsReactionCommand(int argc, char** argv);
int RunReactionCommand(int argc, char** argv);

}  // namespace torvane
