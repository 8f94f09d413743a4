// The subcommands of gbtool; main.cpp lists them in its command table.
#pragma once

#include <tools/gbtool/cli.h>

namespace gbtool {

int RunShow(Args args);
int RunPack(Args args);
int RunUnpack(Args args);
int RunGboList(Args args);
int RunGboCat(Args args);
int RunRomInfo(Args args);
int RunRomTiles(Args args);
int RunRenderTiles(Args args);
int RunRenderMap(Args args);
int RunExportTiles(Args args);
int RunExportMap(Args args);
int RunImportPng(Args args);
int RunComponents(Args args);

} // namespace gbtool
