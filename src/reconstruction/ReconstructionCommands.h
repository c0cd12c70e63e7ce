#pragma once
// Plugs the surface-reconstruction commands into the command factory. The
// program calls it once at start-up (tests call it before creating commands
// by ID); calling it again only registers the same classes again.

void RegisterReconstructionCommands();
