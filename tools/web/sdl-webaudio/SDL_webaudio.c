/* An SDL 1.2 audio driver for the browser: Web Audio asks for sound and this
   runs the application's callback there and then, so no thread is needed.
   The page's script reaches the context as Module.pelmoraAudio. */
#include "SDL_config.h"

#include <emscripten.h>

#include "SDL_audio.h"
#include "SDL_audio_c.h"
#include "SDL_sysaudio.h"

/* As SDL's own drivers name the device. */
#undef _THIS
#define _THIS SDL_AudioDevice *this

#define WEBAUDIO_DRIVER_NAME "webaudio"
/* Frames per request of the script node: 512 at 22050 Hz is 23 ms. */
#define WEBAUDIO_FRAMES 512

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

static int WEBAUDIO_Available(void)
{
	return EM_ASM_INT({ return (typeof AudioContext !== 'undefined' ||
	                            typeof webkitAudioContext !== 'undefined') ? 1 : 0; });
}

static void WEBAUDIO_WaitAudio(_THIS) { (void)this; }
static void WEBAUDIO_PlayAudio(_THIS) { (void)this; }
static Uint8 *WEBAUDIO_GetAudioBuf(_THIS) { (void)this; return NULL; }

static void WEBAUDIO_CloseAudio(_THIS)
{
	(void)this;
	playing = NULL;
	EM_ASM({
		var audio = Module['pelmoraAudio'];
		if (!audio) return;
		audio.node.disconnect();
		audio.context.close();
		Module['pelmoraAudio'] = null;
	});
}

static int WEBAUDIO_OpenAudio(_THIS, SDL_AudioSpec *spec)
{
	int rate;
	if (spec->channels > 2) spec->channels = 2;
	spec->format = AUDIO_S16LSB;
	/* The context runs at the asked rate where the browser allows it. */
	rate = EM_ASM_INT({
		var Context = typeof AudioContext !== 'undefined' ? AudioContext : webkitAudioContext;
		var context;
		try { context = new Context({sampleRate: $0}); } catch (e) {
			try { context = new Context(); } catch (e2) { return 0; }
		}
		/* A macro's argument: no bare commas, so no object literal. */
		var audio = {};
		audio.context = context;
		audio.channels = $1;
		audio.frames = $2;
		audio.level = 0;
		audio.pulls = 0;
		Module['pelmoraAudio'] = audio;
		return context.sampleRate;
	}, spec->freq, spec->channels, WEBAUDIO_FRAMES);
	if (rate <= 0) {
		SDL_SetError("No Web Audio context");
		return -1;
	}
	spec->freq = rate;
	SDL_CalculateAudioSpec(spec);
	playing = this;
	EM_ASM({
		var audio = Module['pelmoraAudio'];
		var frames = audio.frames;
		var channels = audio.channels;
		var chunks = Math.max(1, Math.round(frames * channels * 2 / $0));
		audio.node = audio.context.createScriptProcessor(frames, 0, 2);
		audio.node.onaudioprocess = function(event) {
			var left = event.outputBuffer.getChannelData(0);
			var right = event.outputBuffer.getChannelData(1);
			var at = Module['_SDL_WebAudioPull'](chunks);
			var peak = 0;
			audio.pulls++;
			if (!at) { left.fill(0); right.fill(0); return; }
			var first = at >> 1;
			for (var i = 0; i < frames; ++i) {
				var l = HEAP16[first + i * channels] / 32768;
				var r = channels > 1 ? HEAP16[first + i * channels + 1] / 32768 : l;
				left[i] = l;
				right[i] = r;
				var m = Math.max(Math.abs(l), Math.abs(r));
				if (m > peak) peak = m;
			}
			/* The loudest sample of the last second or so. */
			audio.level = Math.max(peak, audio.level * 0.95);
			if (audio.onblock) audio.onblock(event, peak);
		};
		audio.node.connect(audio.context.destination);
	}, spec->size);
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
