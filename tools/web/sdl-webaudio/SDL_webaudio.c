/* An SDL 1.2 audio driver for the browser: the page asks for sound
   (SDL_WebAudioPull) and this runs the application's callback there and
   then, so no thread is needed. */
#include "SDL_config.h"

#include <emscripten.h>

#include "SDL_audio.h"
#include "SDL_audio_c.h"
#include "SDL_sysaudio.h"

/* As SDL's own drivers name the device. */
#undef _THIS
#define _THIS SDL_AudioDevice *this

#define WEBAUDIO_DRIVER_NAME "webaudio"

struct SDL_PrivateAudioData {
	int unused;
};

static SDL_AudioDevice *playing = NULL;
static Uint8 *pulled = NULL;
static int pulledBytes = 0;

/* Fills `chunks` of the device's chunk size and answers where they are. */
EMSCRIPTEN_KEEPALIVE Uint8 *SDL_WebAudioPull(int chunks)
{
	SDL_AudioDevice *audio = playing;
	int size, i;
	if (audio == NULL || chunks <= 0) return NULL;
	size = audio->spec.size;
	if (chunks * size > pulledBytes) {
		Uint8 *grown = (Uint8 *)SDL_realloc(pulled, chunks * size);
		if (grown == NULL) return NULL;
		pulled = grown;
		pulledBytes = chunks * size;
	}
	for (i = 0; i < chunks; ++i) {
		Uint8 *out = pulled + i * size;
		SDL_memset(out, audio->spec.silence, size);
		if (audio->enabled && !audio->paused) {
			SDL_mutexP(audio->mixer_lock);
			audio->spec.callback(audio->spec.userdata, out, size);
			SDL_mutexV(audio->mixer_lock);
		}
	}
	return pulled;
}

/* The page (Module.pelmoraOpenAudio) owns the Web Audio side: the context
   and how samples reach it. It answers the rate it plays at, 0 if none. */
static int WEBAUDIO_Available(void)
{
	return EM_ASM_INT({ return Module["pelmoraOpenAudio"] ? 1 : 0; });
}

static void WEBAUDIO_WaitAudio(_THIS) { (void)this; }
static void WEBAUDIO_PlayAudio(_THIS) { (void)this; }
static Uint8 *WEBAUDIO_GetAudioBuf(_THIS) { (void)this; return NULL; }

static void WEBAUDIO_CloseAudio(_THIS)
{
	(void)this;
	playing = NULL;
	EM_ASM({ if (Module["pelmoraCloseAudio"]) Module["pelmoraCloseAudio"](); });
}

static int WEBAUDIO_OpenAudio(_THIS, SDL_AudioSpec *spec)
{
	int rate;
	if (spec->channels > 2) spec->channels = 2;
	spec->format = AUDIO_S16LSB;
	SDL_CalculateAudioSpec(spec);
	rate = EM_ASM_INT({ return Module["pelmoraOpenAudio"]($0, $1, $2); },
	                  spec->freq, spec->channels, spec->samples);
	if (rate <= 0) {
		SDL_SetError("No Web Audio context");
		return -1;
	}
	spec->freq = rate;
	SDL_CalculateAudioSpec(spec);
	playing = this;
	/* Playing already: SDL starts no thread of its own. */
	return 1;
}

static void WEBAUDIO_DeleteDevice(SDL_AudioDevice *device)
{
	SDL_free(device->hidden);
	SDL_free(device);
}

static SDL_AudioDevice *WEBAUDIO_CreateDevice(int devindex)
{
	SDL_AudioDevice *this;
	(void)devindex;
	this = (SDL_AudioDevice *)SDL_malloc(sizeof(SDL_AudioDevice));
	if (this) {
		SDL_memset(this, 0, sizeof *this);
		this->hidden = (struct SDL_PrivateAudioData *)SDL_malloc(sizeof *this->hidden);
	}
	if (this == NULL || this->hidden == NULL) {
		SDL_OutOfMemory();
		if (this) SDL_free(this);
		return NULL;
	}
	SDL_memset(this->hidden, 0, sizeof *this->hidden);
	this->OpenAudio = WEBAUDIO_OpenAudio;
	this->WaitAudio = WEBAUDIO_WaitAudio;
	this->PlayAudio = WEBAUDIO_PlayAudio;
	this->GetAudioBuf = WEBAUDIO_GetAudioBuf;
	this->CloseAudio = WEBAUDIO_CloseAudio;
	this->free = WEBAUDIO_DeleteDevice;
	return this;
}

AudioBootStrap WEBAUDIO_bootstrap = {
	WEBAUDIO_DRIVER_NAME, "Web Audio in the browser",
	WEBAUDIO_Available, WEBAUDIO_CreateDevice
};
