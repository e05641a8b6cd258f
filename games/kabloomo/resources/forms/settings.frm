# The game settings: three buttons that step through their values, each
# value shown beside its button (filled in when the form opens), the three
# show flags, and the sound settings: a slider and a mute box for the
# effects and for the music, which the pad's up and down keys visit in turn.
layout 408
form 315
  frame 418 419 420 421 422 423 424 425
  titlebar 426 427 428
  body colour 34 70 30
  controls colour 255 221 40
  title font 132 text 1622
  width 38
  height fit
  margin none
  focus 405
  button 405 x 29 y 23 down 400 text 1912 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
  label 406 x 20 y 405:top:0 text - font 132
  button 400 x 29 y 405:bottom:23 up 405 down 401 text 1913 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
  label 371 x 20 y 400:top:0 text - font 132
  button 401 x 29 y 400:bottom:23 up 400 down 380 text 1914 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
  label 372 x 20 y 401:top:0 text - font 132
  checkbox 380 x 29 y 401:bottom:24 up 401 down 381 text 1915 box 438 checked 439 focused-box 440 focused-checked 441 gap 23 font 132
  checkbox 381 x 29 y 380:bottom:23 up 380 down 382 text 1916 box 438 checked 439 focused-box 440 focused-checked 441 gap 23 font 132
  checkbox 382 x 29 y 381:bottom:23 up 381 down 350 text 1917 box 438 checked 439 focused-box 440 focused-checked 441 gap 23 font 132
  button 350 x half y 382:bottom:21 align centre up 382 text 1905 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
end
form 316
  frame 418 419 420 421 422 423 424 425
  titlebar 426 427 428
  body colour 34 70 30
  controls colour 255 221 40
  title font 132 text 1624
  width 38
  height fit
  margin none
  focus 387
  label 367 x 29 y 23 text 1918 font 132
  slider 387 x 29 y 367:bottom:23 right 369 down 369 track 442 focused-track 443 thumb 444 step 5
  checkbox 369 x 387:right:21 y 367:bottom:23 up 387 left 387 down 388 text 1920 box 438 checked 439 focused-box 440 focused-checked 441 gap 23 font 132
  label 368 x 29 y 369:bottom:21 text 1919 font 132
  slider 388 x 29 y 368:bottom:23 up 369 right 370 down 370 track 442 focused-track 443 thumb 444 step 5
  checkbox 370 x 388:right:21 y 368:bottom:23 up 388 left 388 down 350 text 1920 box 438 checked 439 focused-box 440 focused-checked 441 gap 23 font 132
  button 350 x half y 388:bottom:21 align centre up 370 text 1905 blobs 429 430 431 pressed 432 433 434 focused 435 436 437 font 132
end
