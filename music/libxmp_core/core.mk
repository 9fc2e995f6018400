# libxmp as a core player for this program, built from Debian's source
# package: read after libxmp's own Makefile (make -f Makefile -f core.mk
# lib/libxmp-core.a), in the unpacked and configured source tree, by
# tools/build-libxmp.sh (Windows and WebAssembly).
#
# libxmp's own switches: the core player (LIBXMP_CORE_PLAYER: no format
# extras, no Amiga filter simulation, no checksum of the module), without
# Impulse Tracker's features (LIBXMP_CORE_DISABLE_IT), ProWizard's
# converters or the depackers (configure's --disable-prowizard and
# --disable-depackers give LIBXMP_NO_PROWIZARD and LIBXMP_NO_DEPACKERS).
# The format table is the program's own (formats.c, copied beside libxmp's
# sources as src/dentoplex_formats.c): ProTracker's loader alone.
CFLAGS += -DLIBXMP_CORE_PLAYER -DLIBXMP_CORE_DISABLE_IT

CORE_OBJS = src/virtual.o src/period.o src/player.o src/read_event.o \
	src/dataio.o src/misc.o src/lfo.o src/scan.o src/control.o \
	src/filter.o src/effects.o src/mixer.o src/mix_all.o \
	src/load_helpers.o src/load.o src/hio.o src/smix.o src/memio.o \
	src/win32.o src/dentoplex_formats.o \
	src/loaders/common.o src/loaders/sample.o src/loaders/mod_load.o \
	src/loaders/common_outside_core.o

# The ProTracker loader calls two helpers of loaders/common.c that the
# core player's build of that file leaves out (NoiseTracker patterns, and
# songs whose samples are files beside them): a second build of the file,
# outside the core player, gives them, with every other function it
# defines renamed so that nothing is defined twice. The first pass only
# lists those functions ($(NM)).
KEPT_HELPERS = libxmp_copy_name_for_fopen libxmp_decode_noisetracker_event

src/loaders/common_outside_core.list.o: src/loaders/common.c
	$(CC) $(CPPFLAGS) $(CFLAGS_STATIC) $(CFLAGS) -ULIBXMP_CORE_PLAYER -o $@ $<

src/loaders/common_outside_core.o: src/loaders/common.c src/loaders/common_outside_core.list.o
	$(CC) $(CPPFLAGS) $(CFLAGS_STATIC) $(CFLAGS) -ULIBXMP_CORE_PLAYER \
	  $$($(NM) src/loaders/common_outside_core.list.o | \
	     awk '$$2 == "T" { sub(/^_/, "", $$3); print $$3 }' | \
	     grep -vxF $(addprefix -e ,$(KEPT_HELPERS)) | \
	     sed 's/.*/-D&=&_outside_core/') \
	  -o $@ $<

lib/libxmp-core.a: $(CORE_OBJS)
	@mkdir -p lib
	rm -f $@
	$(AR) rc $@ $(CORE_OBJS)
	$(RANLIB) $@
