# The form demo's form: a frame, a title bar with caps taller than its
# corners, a title in the generated font, and content 116 x 76.
layout 2
form 1
  frame 410 411 412 413 414 415 416 417
  titlebar 420 421 422
  title font 100 text 9001 "Options"
  body colour 32 64 128
  width 0
  height 1
end
