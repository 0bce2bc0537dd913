/* The floor of a start on SDL: one borderless window of the given size, one frame presented
 * from its surface, and then nothing but waiting until the end. Whatever the game spends
 * beyond this is its own. */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int w = atoi(argv[1]), h = atoi(argv[2]);
  /* The window's own surface straight to the server, as the game presents: without the hint
   * SDL would load OpenGL for a renderer behind the surface. */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor SDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_BORDERLESS);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
  if (!surface) return 1;
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0x20, 0x60, 0x20));
  SDL_UpdateWindowSurface(window);
  SDL_Event e;
  while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
  }
  SDL_Quit();
  return 0;
}
