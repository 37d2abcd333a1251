// The reader: reads one page or unpacks one archive that came from a server, in a process of its
// own that bounds itself (confinement.h) before it reads a byte, and answers the program over its
// standard output (reader_channel.h). Its first line on its error output tells the program what
// bounds its files. Started by the program (platform/reader/reader_process.h).

#include "reader/reader_main.h"

int main(int argc, char** argv) { return reader::ReaderMain(argc, argv); }
