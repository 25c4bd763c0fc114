// Puts one green picture of the board area's size on the canvas, as the game puts its board.
const canvas = document.getElementById('board-picture');
const pixels = new Uint8ClampedArray(canvas.width * canvas.height * 4);
for (let i = 0; i < pixels.length; i += 4) {
  pixels[i + 1] = 0x80;
  pixels[i + 3] = 0xff;
}
canvas.getContext('2d', {alpha: false}).putImageData(
    new ImageData(pixels, canvas.width, canvas.height), 0, 0);
