/* Decodes an Ogg Vorbis file as the mixer's decoder does, to count the
 * instructions one second of music costs (run under qemu-arm with the
 * instruction-count plugin; see tools/arm/music-cost.sh). Built against
 * libvorbisfile, or with -DTREMOR against Tremor, the console's integer
 * decoder.
 * Usage: music_decode_cost FILE [open-only]  */
#include <stdio.h>
#ifdef TREMOR
#include <tremor/ivorbisfile.h>
#else
#include <vorbis/vorbisfile.h>
#endif

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    OggVorbis_File file;
#ifdef TREMOR
    FILE* in = fopen(argv[1], "rb");
    if (!in || ov_open(in, &file, NULL, 0) != 0) return 1;
#else
    if (ov_fopen(argv[1], &file) != 0) return 1;
#endif
    vorbis_info* info = ov_info(&file, -1);
    long frames = 0;
    if (argc < 3) {
        char buffer[4096];
        int section;
        long got;
#ifdef TREMOR
        while ((got = ov_read(&file, buffer, sizeof buffer, &section)) > 0)
#else
        while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0)
#endif
            frames += got / (2 * info->channels);
    }
    /* Whole milliseconds: the console's printf and the host's agree on integers. */
    printf("%s: %ld Hz, %d channel(s), %ld.%02ld s decoded\n", argv[1], (long)info->rate,
           info->channels, frames / info->rate, frames % info->rate * 100 / info->rate);
    ov_clear(&file);
    return 0;
}
