// The cells the shell's cell scanner reads and fills, served for worksheet ranges, and the
// catalogue's format codes of label synonyms.
#pragma once

// Registers the services with the scanner and the label synonyms (the ranges' start-up); SHScanServicesShutdown takes
// them back.
void SHScanServicesStartup();
void SHScanServicesShutdown();
