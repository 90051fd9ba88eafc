/* Decodes an Ogg Vorbis file as the mixer's decoder does, to count the
 * instructions one second of music costs (run under qemu-arm with the
 * instruction-count plugin; see tools/arm/music-cost.sh).
 * Usage: music_decode_cost FILE [open-only]  */
#include <stdio.h>
#include <vorbis/vorbisfile.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    OggVorbis_File file;
    if (ov_fopen(argv[1], &file) != 0) return 1;
    vorbis_info* info = ov_info(&file, -1);
    long frames = 0;
    if (argc < 3) {
        char buffer[4096];
        int section;
        long got;
        while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0)
            frames += got / (2 * info->channels);
    }
    printf("%s: %ld Hz, %d channel(s), %.2f s decoded\n", argv[1], info->rate, info->channels,
           (double)frames / info->rate);
    ov_clear(&file);
    return 0;
}
