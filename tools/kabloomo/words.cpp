// The words of the art in the six languages.
#include "art.h"

namespace kabloomo {

// Selects one of six fixed word sets by a numeric language identifier and hands out a reference to
// it. The sets are function-local statics, so each is built once and outlives the calls, and
// callers share the same object. The match is on the whole number, so a neighbouring value such as
// 1032 gets English, like any other value without a case.
const Words& WordsFor(int language) {
  // The strings fill Words by position, seven in the inner list and then eleven more, so every
  // language must keep this same order.
  static const Words kEnglish{
      {"Combo", "Super", "Cambrian", "Triassic", "Jurassic", "Cretaceous", "Kabloomo"},
      "Look out!", "Round Cleared", "Game Over", "Paused", "Stomped", "Endless", "Instructions",
      "Easy", "Normal", "Hard", "Back"};
  static const Words kGerman{
      {"Kombo", "Super", "Kambrium", "Trias", "Jura", "Kreide", "Kabloomo"},
      "Achtung!", "Runde geschafft", "Spielende", "Pause", "Stampfer", "Endlos", "Anleitung",
      "Leicht", "Normal", "Schwer", "Zurück"};
  static const Words kSpanish{
      {"Combo", "Súper", "Cámbrico", "Triásico", "Jurásico", "Cretácico", "Kabloomo"},
      "¡Cuidado!", "Ronda superada", "Fin del juego", "Pausa", "Pisotón", "Sin fin", "Instrucciones",
      "Fácil", "Normal", "Difícil", "Volver"};
  static const Words kFrench{
      {"Combo", "Super", "Cambrien", "Trias", "Jurassique", "Crétacé", "Kabloomo"},
      "Attention !", "Manche gagnée", "Partie finie", "Pause", "Piétiné", "Sans fin", "Règles du jeu",
      "Facile", "Normal", "Difficile", "Retour"};
  static const Words kItalian{
      {"Combo", "Super", "Cambriano", "Triassico", "Giurassico", "Cretaceo", "Kabloomo"},
      "Attento!", "Turno superato", "Fine partita", "Pausa", "Pestone", "Infinito", "Istruzioni",
      "Facile", "Normale", "Difficile", "Indietro"};
  static const Words kPortuguese{
      {"Combo", "Super", "Cambriano", "Triássico", "Jurássico", "Cretáceo", "Kabloomo"},
      "Cuidado!", "Rodada vencida", "Fim de jogo", "Pausa", "Pisão", "Sem fim", "Instruções",
      "Fácil", "Normal", "Difícil", "Voltar"};
  switch (language) {
    case 1031: return kGerman;
    case 1034: return kSpanish;
    case 1036: return kFrench;
    case 1040: return kItalian;
    case 1046: return kPortuguese;
    default: return kEnglish;
  }
}

}  // namespace kabloomo
