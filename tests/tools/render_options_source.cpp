// The tool's option parser is plain portable code, but it belongs to the tool
// and not to the core library; compile it into the tests from here.
#include "tools/render/render_options.cpp"
