/* The module formats libxmp knows in this program: ProTracker's alone, the
 * format of the program's module (resources/music.mod). libxmp's core player
 * (LIBXMP_CORE_PLAYER) leaves its table of formats to the program that
 * builds it; with this one in place of libxmp's format.c, which names some
 * fifty loaders, the other loaders are neither compiled nor linked.
 *
 * Not compiled by the program's own targets: tools/build-libxmp.sh
 * (Windows and WebAssembly) compiles it into libxmp, beside the
 * sources of Debian's package, with libxmp's own headers. */
#include "format.h"

extern const struct format_loader libxmp_loader_mod;

/* What xmp_load_module and xmp_test_module try, in order; NULL ends it. */
const struct format_loader *const format_loaders[] = {
	&libxmp_loader_mod,
	NULL
};

/* xmp_get_format_list: the formats' names, NULL ended. */
static const char *format_names[2];

const char *const *format_list(void)
{
	format_names[0] = libxmp_loader_mod.name;
	return format_names;
}
